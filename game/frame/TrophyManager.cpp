/*
 * Holds the trophy table and passes a newly won trophy on to its pop-up. Winning a trophy marks it
 * open, notes its id as waiting and saves; getIsNewOpenTrophy later puts the pop-up on the top
 * layer. getTrophy hands out copies, so editing its result leaves the table and the save
 * untouched.
 */
#include "game/frame/TrophyManager.h"

#include "engine/base/Create.h"
#include "game/frame/LocalManager.h"
#include "game/frame/Singletons.h"
#include "game/frame/TrophyOpenView.h"
#include "game/frame/UiLayer.h"

namespace game {

TrophyManager* TrophyManager::getInstance() { return Singleton<TrophyManager>::get(); }

TrophyManager::TrophyManager() {
    for (int id = 1; id <= 9; ++id) trophys.push_back({id, 0, 0, false});
}

TROPHY_TYPE TrophyManager::getTrophy(int id) const {
    for (const TROPHY_TYPE& trophy : trophys)
        if (trophy.id == id) return trophy;
    return {id, 0, 0, false};
}

void TrophyManager::changeTrophyPosition(int id, int x, int y) {
    for (TROPHY_TYPE& trophy : trophys) {
        if (trophy.id != id) continue;
        trophy.x = x;
        trophy.y = y;
        LocalManager::getInstance()->writeLocal_Trophy();
        return;
    }
}

void TrophyManager::openTrophy(int id) {
    for (TROPHY_TYPE& trophy : trophys) {
        if (trophy.id != id) continue;
        // A trophy already won is neither presented nor saved a second time.
        if (trophy.open) return;
        trophy.open = true;
        setNewOpenTrophy(id);
        LocalManager::getInstance()->writeLocal_Trophy();
        return;
    }
}

bool TrophyManager::getIsNewOpenTrophy() {
    // The waiting id is only read here; TrophyOpenView::onRun sets it back to 0 once it has used
    // it.
    if (getNewOpenTrophy() < 1) return false;
    UiLayer* top = UiLayer::getInstance();
    TrophyOpenView* popUp = eng::create<TrophyOpenView>();
    if (top != nullptr && popUp != nullptr) top->addChild(popUp);
    return true;
}

}  // namespace game
