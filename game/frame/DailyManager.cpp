/*
 * Keeps the seven-day reward table and decides, when the day of the month has changed, which day
 * to open. openDaily saves only when it really opens a day.
 */
#include "game/frame/DailyManager.h"

#include "engine/core/Engine.h"
#include "game/frame/LocalManager.h"
#include "game/frame/Singletons.h"

namespace game {

namespace {

// The day of the month, local time, of the engine clock's now.
int today() { return eng::Engine::getInstance().getClock().localTime().tm_mday; }

}  // namespace

DailyManager* DailyManager::getInstance() { return Singleton<DailyManager>::get(); }

DailyManager::DailyManager() { initDaily(); }

void DailyManager::initDaily() {
    // Emptied first, since a new week calls this on a full table.
    dailys.clear();
    for (int day = 1; day <= 7; ++day) dailys.push_back({day, false});
}

void DailyManager::openDaily(int day) {
    for (DAILY_TYPE& record : dailys) {
        if (record.day != day) continue;
        if (record.open) return;
        record.open = true;
        LocalManager::getInstance()->writeLocal_Daily();
        return;
    }
}

bool DailyManager::openDailyView() {
    int day = today();
    if (getDailyTime() == 0) {
        setDailyTime(day);
        openDaily(1);
        return true;
    }
    if (getDailyTime() == day) return false;
    // With days 1 and 2 open, the last grant on the 14th and today the 15th, day 3 opens. The date
    // is set first so that it is in place when openDaily saves.
    for (const DAILY_TYPE& record : dailys) {
        if (record.open) continue;
        setDailyTime(day);
        openDaily(record.day);
        return true;
    }
    initDaily();
    setDailyTime(day);
    openDaily(1);
    return true;
}

}  // namespace game
