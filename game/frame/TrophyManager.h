#pragma once

#include <vector>

namespace game {

template <typename T>
class Singleton;

// One trophy of the trophy room.
struct TROPHY_TYPE {
    int id = 0;  // 1 to 9
    int x = 0;   // where the player placed it; 0, 0 not placed
    int y = 0;
    bool open = false;  // the trophy has been won
};

// The trophy room's nine trophies with their saved places, and a trophy won but not yet
// presented (not saved).
class TrophyManager {
public:
    static TrophyManager* getInstance();

    // A copy of the trophy; an id not in the table gives a closed trophy with that id at 0, 0.
    TROPHY_TYPE getTrophy(int id) const;
    // Stores where the trophy was dropped and saves every trophy; an unknown id does nothing.
    void changeTrophyPosition(int id, int x, int y);
    // Wins a closed trophy: it becomes the one to present, and the trophies are saved.
    void openTrophy(int id);
    // When a won trophy waits to be presented, puts the new-trophy pop-up on the top layer
    // and answers true; otherwise false.
    bool getIsNewOpenTrophy();

    virtual int getNewOpenTrophy() { return newOpenTrophy; }
    virtual void setNewOpenTrophy(int id) { newOpenTrophy = id; }

    std::vector<TROPHY_TYPE> trophys;  // ids 1 to 9 in order

protected:
    friend class Singleton<TrophyManager>;
    TrophyManager();
    virtual ~TrophyManager() = default;

private:
    int newOpenTrophy = 0;  // below 1: none
};

}  // namespace game
