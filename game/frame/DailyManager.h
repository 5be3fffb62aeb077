#pragma once

#include <vector>

namespace game {

template <typename T>
class Singleton;

// One day of the daily reward.
struct DAILY_TYPE {
    int day = 0;        // 1 to 7
    bool open = false;  // the day's reward has been granted
};

// The daily reward's seven days and the day of the month a reward was last granted.
class DailyManager {
public:
    static DailyManager* getInstance();

    // Days 1 to 7 again, all closed; the last day granted stays.
    void initDaily();
    // Opens a closed day and saves; an open day or an unknown one changes nothing.
    void openDaily(int day);
    // Grants the reward due today, if any: the first closed day, or day 1 of a new week once
    // all seven are open. Only the day of the month is compared with the last grant.
    bool openDailyView();

    virtual int getDailyTime() { return dailyTime; }
    virtual void setDailyTime(int day) { dailyTime = day; }

    std::vector<DAILY_TYPE> dailys;  // days 1 to 7 in order

protected:
    friend class Singleton<DailyManager>;
    DailyManager();
    virtual ~DailyManager() = default;

private:
    int dailyTime = 0;  // day of the month, 1 to 31; 0 never
};

}  // namespace game
