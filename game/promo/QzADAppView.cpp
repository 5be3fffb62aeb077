/*
 * Loads a strip layout at the bottom centre of the window and hands its node "app" to addApp,
 * which fills the cells and sets each filled cell's tag to its app id. A touch is tested against
 * the parts inside each cell, and the cell that is hit becomes the click node. The release turns
 * that cell's tag into a clickApp call.
 */
#include "game/promo/QzADAppView.h"

#include "engine/actions/Actions.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Sprite.h"
#include "game/frame/ReaderManager.h"
#include "game/frame/SoundManager.h"
#include "game/promo/QzADSlide.h"
#include "game/promo/QzAppManager.h"

namespace game {

void QzADAppView::onRun() {
    eng::Node* ui = ReaderManager::getNodeFromStudio("qzad/qzad_shuping/qzad_chaye_app.csb", ALIGN_BOTTOM_CENTER,
                                                     SCALE_SMALL, 680, 1024);
    setUINode(ui);
    eng::Node* strip = uiNode("app");
    if (auto* picture = dynamic_cast<eng::Sprite*>(strip);
        picture != nullptr && QzAppManager::getInstance()->getCountry() == "zh-CN")
        picture->setTexture("qzad/qzad_shuping/gengduo_z.png");
    addChild(ui);
    addApp(strip, true, 0);
}

void QzADAppView::addComeAction() {
    eng::Node* strip = uiNode("app");
    if (strip == nullptr) return;
    const eng::Vec2 home = strip->getPosition();
    // With home at y 120 and a height of 200, the strip starts at y -80 and rises to 120.
    promo::slideIn(this, strip, eng::Vec2(home.x, home.y - strip->getContentSize().height), home);
}

void QzADAppView::addExitAction() {
    eng::Node* strip = uiNode("app");
    setOpacity(promo::kSliding);
    if (strip == nullptr) return;
    strip->runAction(eng::MoveBy::create(promo::kSlideTime, eng::Vec2(0, -strip->getContentSize().height)));
}

bool QzADAppView::onTouchBegan(eng::Touch* touch, eng::Event*) {
    // Cleared first, so a touch claimed while the strip moves leaves onTouchEnded nothing to open.
    setClickNode(nullptr);
    if (getOpacity() != promo::kResting) return true;
    for (eng::Node* cell : childrenOf(uiNode("app")))
        for (eng::Node* part : cell->getChildren())
            if (getIsClickNode(part, touch->getLocation())) {
                setClickNode(cell);
                return true;
            }
    return false;
}

void QzADAppView::onTouchEnded(eng::Touch*, eng::Event*) {
    eng::Node* clicked = getClickNode();
    if (clicked == nullptr) return;
    SoundManager::getInstance()->playClickToolDouDou();
    if (clicked->getParent() != nullptr && clicked->getParent()->getName() == "app")
        QzAppManager::getInstance()->clickApp(clicked->getTag());
}

}  // namespace game
