/*
 * Shows a strip of promoted apps and turns a tap on one of its cells into a click reported to
 * QzAppManager. onRun loads the layout and has the base class fill the cells; the touch methods
 * then search those cells. The view's opacity doubles as its state, telling touches whether the
 * strip is at rest or moving.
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
    // Has to be set before a move or a touch, since those methods find the strip through it.
    setUINode(ui);
    auto* strip = static_cast<eng::Sprite*>(ui->getChildByName("app"));
    if (QzAppManager::getInstance()->getCountry() == "zh-CN") strip->setTexture("qzad/qzad_shuping/gengduo_z.png");
    addChild(ui);
    addApp(strip, true, 0);
}

void QzADAppView::addComeAction() {
    eng::Node* strip = getUINode()->getChildByName("app");
    const eng::Vec2 home = strip->getPosition();
    // Starts one strip height below home: a strip at y 100 with height 150 rises from -50.
    promo::slideIn(this, strip, eng::Vec2(home.x, home.y - strip->getContentSize().height), home);
}

void QzADAppView::addExitAction() {
    eng::Node* strip = getUINode()->getChildByName("app");
    // Marks the strip as moving, which stops taps from reaching cells. Nothing in this method sets
    // it back to resting.
    setOpacity(promo::kSliding);
    strip->runAction(eng::MoveBy::create(promo::kSlideTime, eng::Vec2(0, -strip->getContentSize().height)));
}

bool QzADAppView::onTouchBegan(eng::Touch* touch, eng::Event*) {
    setClickNode(nullptr);
    if (getOpacity() != promo::kResting) return true;
    // The hit test is made on a cell's parts, but the cell itself is remembered, because its tag
    // is what clickApp needs.
    for (eng::Node* cell : getUINode()->getChildByName("app")->getChildren())
        for (eng::Node* part : cell->getChildren())
            if (getIsClickNode(part, touch->getLocation())) {
                setClickNode(cell);
                return true;
            }
    return false;
}

void QzADAppView::onTouchEnded(eng::Touch*, eng::Event*) {
    eng::Node* clicked = getClickNode();
    // Reached with no node when the touch was claimed during a move.
    if (clicked == nullptr) return;
    SoundManager::getInstance()->playClickToolDouDou();
    if (clicked->getParent() != nullptr && clicked->getParent()->getName() == "app")
        QzAppManager::getInstance()->clickApp(clicked->getTag());
}

}  // namespace game
