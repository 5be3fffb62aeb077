/*
 * Reuses the title button's ticker and touch handling with its own layout and entrance. onRun
 * replaces the base version without calling it, so the button rests until changeScene is called.
 */
#include "game/promo/QzAppZhuAnNiuView.h"

#include "engine/actions/Actions.h"
#include "engine/nodes/Sprite.h"
#include "game/frame/ReaderManager.h"
#include "game/promo/QzAppManager.h"

namespace game {

void QzAppZhuAnNiuView::onRun() {
    eng::Node* ui =
        ReaderManager::getNodeFromStudio("qzad/qzad_shuping/qzad_app_zhuanniu.csb", ALIGN_NONE, SCALE_SMALL, 680, 1024);
    setUINode(ui);
    addChild(ui);
    addGunDongAction();
    changeLanguage();
}

void QzAppZhuAnNiuView::changeScene() {
    eng::Node* root = getUINode();
    // Stopping the wobble mid-swing would leave a tilt, hence the reset of the rotation. The
    // ticker runs on the pictures, not on the root, and goes on.
    root->stopAllActions();
    root->setRotation(0.f);
    eng::Node* button = uiNode("app_btn");
    // A button 120 wide starts at x = -240; without a button there is no slide.
    root->setPositionX(button != nullptr ? -2 * button->getContentSize().width : 0.f);
    root->runAction(eng::Sequence::create(
        eng::DelayTime::create(1.0), eng::MoveTo::create(0.8, eng::Vec2(0, 0)),
        eng::RepeatForever::create(eng::Sequence::create(eng::RotateTo::create(0.4, -10.f), eng::RotateTo::create(0.8, 10.f),
                                                         eng::RotateTo::create(0.4, 0.f), eng::DelayTime::create(1.8)))));
}

void QzAppZhuAnNiuView::changeLanguage() {
    auto* button = dynamic_cast<eng::Sprite*>(uiNode("app_btn"));
    if (button == nullptr) return;
    // Both cases set a picture, so a later call can switch back.
    button->setTexture(QzAppManager::getInstance()->getCountry() == "zh-CN" ? "qzad/qzad_shuping/app_home1_z.png"
                                                                             : "qzad/qzad_shuping/app_home1.png");
}

}  // namespace game
