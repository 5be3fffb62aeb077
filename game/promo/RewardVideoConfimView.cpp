/*
 * Asks the yes/no question over a gray layer: the touch start picks the button, and the touch end
 * runs the callback for "yes" and closes the view.
 */
#include "game/promo/RewardVideoConfimView.h"

#include "engine/events/Touch.h"
#include "game/frame/ReaderManager.h"

namespace game {

void RewardVideoConfimView::onRun() {
    addGrayLayer();
    eng::Node* layout =
        ReaderManager::getNodeFromStudio("ministore/videoconfim.csb", ALIGN_CENTER, SCALE_SMALL, 768, 1024);
    setUINode(layout);
    addChild(layout);
}

bool RewardVideoConfimView::onTouchBegan(eng::Touch* touch, eng::Event*) {
    // Touches beside the buttons are claimed too, so an earlier choice must not linger.
    setClickNode(nullptr);
    for (const char* name : {"yes", "no"}) {
        eng::Node* button = uiNode(name);
        if (getIsClickNode(button, touch->getLocation())) {
            setClickNode(button);
            break;
        }
    }
    return true;
}

void RewardVideoConfimView::onTouchEnded(eng::Touch*, eng::Event*) {
    eng::Node* clicked = getClickNode();
    if (clicked == nullptr) return;
    // Called before the removal, which may destroy this view and the callback with it. With no
    // callback set, "yes" just closes.
    if (clicked->getName() == "yes" && confirmCallBack) confirmCallBack();
    removeFromParent();
}

}  // namespace game
