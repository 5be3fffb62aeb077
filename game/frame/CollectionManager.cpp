/*
 * Fills the album table with twelve closed cards when the manager is built, and finds a card by
 * searching the table for its id.
 */
#include "game/frame/CollectionManager.h"

#include "game/frame/Singletons.h"

namespace game {

CollectionManager* CollectionManager::getInstance() { return Singleton<CollectionManager>::get(); }

CollectionManager::CollectionManager() {
    // Card 1 gets value 5, card 2 gets 105 and card 12 gets 1105.
    for (int id = 1; id <= 12; ++id) collects.push_back({id, 5 + 100 * (id - 1), false});
}

COLLECT_TYPE CollectionManager::getCollect(int id) const {
    for (const COLLECT_TYPE& card : collects)
        if (card.id == id) return card;
    return {id, 0, false};
}

void CollectionManager::openCollect() {}

}  // namespace game
