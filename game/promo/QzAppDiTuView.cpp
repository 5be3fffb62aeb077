/*
 * Shows a shaking strip of random apps at the bottom left and refills it every 5 seconds. The
 * strip acts as one button: a touch anywhere on it counts, and the release opens the app whose id
 * is the first cell's tag.
 */
#include "game/promo/QzAppDiTuView.h"

#include "engine/actions/Actions.h"
#include "engine/events/Touch.h"
#include "game/frame/EffectManager.h"
#include "game/frame/ReaderManager.h"
#include "game/frame/SoundManager.h"
#include "game/promo/QzAppManager.h"

namespace game {

namespace {

constexpr double kRefillTime = 5.0;

eng::Node* firstCell(eng::Node* strip) {
    return strip == nullptr || strip->getChildren().empty() ? nullptr : strip->getChildren()[0];
}

}  // namespace

void QzAppDiTuView::onRun() {
    eng::Node* ui = ReaderManager::getNodeFromStudio("qzad/qzad_shuping/qzad_app_ditu.csb", ALIGN_BOTTOM_LEFT,
                                                     SCALE_NONE, 680, 1024);
    setUINode(ui);
    addChild(ui);
    addAction();
    // Started here and not in addAction, so that refills do not start the shake again.
    if (eng::Node* strip = uiNode("app")) EffectManager::getInstance()->playShake(strip);
}

void QzAppDiTuView::addAction() {
    addApp(uiNode("app"), true, 0);
    // Each call books the next one, so a further call from elsewhere would start a second chain of
    // refills.
    runAction(eng::Sequence::create(eng::DelayTime::create(kRefillTime), eng::CallFunc::create([this] { addAction(); })));
}

bool QzAppDiTuView::onTouchBegan(eng::Touch* touch, eng::Event*) {
    eng::Node* strip = uiNode("app");
    eng::Node* first = firstCell(strip);
    // addApp hides all cells while it waits for the list, so a strip with no apps yet lets touches
    // through.
    if (getIsClickNode(strip, touch->getLocation()) && first != nullptr && first->isVisible()) {
        setClickNode(strip);
        return true;
    }
    setClickNode(nullptr);
    return false;
}

// Wherever on the strip the tap was, the first cell's app opens.
void QzAppDiTuView::onTouchEnded(eng::Touch*, eng::Event*) {
    eng::Node* clicked = getClickNode();
    if (clicked == nullptr) return;
    SoundManager::getInstance()->playClickToolDouDou();
    if (clicked->getName() == "app") QzAppManager::getInstance()->clickApp(firstCell(clicked)->getTag());
}

}  // namespace game
