#pragma once

#include <vector>

namespace game {

template <typename T>
class Singleton;

// One stage of the stage map.
struct MAP_TYPE {
    int id = 0;         // 1 to 10; the map's entries 1 to 5 use ids 1 to 5
    bool open = false;  // the stage can be chosen
};

// The stage map's ten stage records and the stage chosen last (not saved).
class MapManager {
public:
    static MapManager* getInstance();

    // A copy of the record; an id not in the table gives a closed record with that id.
    MAP_TYPE getMap(int id) const;
    // Opens a closed stage, remembers it as the one opened last and saves the map records.
    // An open stage or an unknown id changes nothing.
    void openMap(int id);

    virtual int getNewOpenMap() { return newOpenMap; }
    virtual void setNewOpenMap(int id) { newOpenMap = id; }
    virtual int getCurrentMap() { return currentMap; }
    virtual void setCurrentMap(int id) { currentMap = id; }

    std::vector<MAP_TYPE> maps;  // ids 1 to 10 in order

protected:
    friend class Singleton<MapManager>;
    MapManager();
    virtual ~MapManager() = default;

private:
    int newOpenMap = 0;
    int currentMap = 1;
};

}  // namespace game
