/*
 * Shows the failure notice over a gray layer and removes itself when a touch that began on "ok"
 * ends.
 */
#include "game/promo/RewardVideoFailView.h"

#include "engine/events/Touch.h"
#include "game/frame/ReaderManager.h"

namespace game {

void RewardVideoFailView::onRun() {
    addGrayLayer();
    eng::Node* layout =
        ReaderManager::getNodeFromStudio("rewardvideo/videofail.csb", ALIGN_CENTER, SCALE_SMALL, 768, 1024);
    setUINode(layout);
    addChild(layout);
}

bool RewardVideoFailView::onTouchBegan(eng::Touch* touch, eng::Event*) {
    eng::Node* ok = uiNode("ok");
    // A miss stores null, so the end of that touch leaves the notice open.
    setClickNode(getIsClickNode(ok, touch->getLocation()) ? ok : nullptr);
    return true;
}

void RewardVideoFailView::onTouchEnded(eng::Touch*, eng::Event*) {
    if (getClickNode() != nullptr) removeFromParent();
}

}  // namespace game
