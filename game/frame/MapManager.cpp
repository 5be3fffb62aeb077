/*
 * Holds the ten stage records, built closed, and hands them out by id. Opening a stage records it,
 * flips its flag and saves at once through LocalManager.
 */
#include "game/frame/MapManager.h"

#include "game/frame/LocalManager.h"
#include "game/frame/Singletons.h"

namespace game {

MapManager* MapManager::getInstance() { return Singleton<MapManager>::get(); }

MapManager::MapManager() {
    for (int id = 1; id <= 10; ++id) maps.push_back({id, false});
}

MAP_TYPE MapManager::getMap(int id) const {
    for (const MAP_TYPE& map : maps)
        if (map.id == id) return map;
    return {id, false};
}

void MapManager::openMap(int id) {
    for (MAP_TYPE& map : maps) {
        if (map.id != id) continue;
        if (map.open) return;
        setNewOpenMap(id);
        // The flag must be set before the save, because writeLocal_Map reads it from this same
        // table.
        map.open = true;
        LocalManager::getInstance()->writeLocal_Map();
        return;
    }
}

}  // namespace game
