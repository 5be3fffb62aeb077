/*
 * Loads the button layout, leaves visible the button tagged with the current language, and opens
 * the privacy page on a tap. onTouchBegan stores the button it hit as the click node; onTouchEnded
 * tests the end point against that same button before it calls SDKManager.
 */
#include "game/promo/YinSiZhengCeShuPingView.h"

#include "engine/events/Touch.h"
#include "game/frame/LanguageManager.h"
#include "game/frame/ReaderManager.h"
#include "game/frame/SoundManager.h"
#include "game/promo/SDKManager.h"

namespace game {

namespace {

eng::Node* buttonsOf(BaseView* view) {
    return view->uiNode("yinsizhengce");
}

}  // namespace

void YinSiZhengCeShuPingView::onRun() {
    eng::Node* ui = ReaderManager::getNodeFromStudio("yinsizhengce/yinsizhengce_shuping.csb", ALIGN_BOTTOM_CENTER,
                                                     SCALE_SMALL, 680, 1024);
    // Has to come before addAction, which finds the buttons through the UI node.
    setUINode(ui);
    addChild(ui);
    addAction();
}

void YinSiZhengCeShuPingView::addAction() {
    eng::Node* buttons = buttonsOf(this);
    if (buttons == nullptr) return;
    const int language = LanguageManager::getInstance()->getCurrentLanguage();
    // The language is read only when this runs, so a later change of language shows after another
    // call.
    for (eng::Node* button : buttons->getChildren()) button->setVisible(button->getTag() == language);
}

bool YinSiZhengCeShuPingView::onTouchBegan(eng::Touch* touch, eng::Event*) {
    // Forgets the button of the last touch, so the click node stays empty when this touch hits
    // none.
    setClickNode(nullptr);
    eng::Node* buttons = buttonsOf(this);
    if (buttons == nullptr) return false;
    for (eng::Node* button : buttons->getChildren()) {
        if (getIsClickNode(button, touch->getLocation())) {
            setClickNode(button);
            return true;
        }
    }
    return false;
}

// A touch that slides off the button before it ends does nothing.
void YinSiZhengCeShuPingView::onTouchEnded(eng::Touch* touch, eng::Event*) {
    eng::Node* clicked = getClickNode();
    if (clicked == nullptr || !getIsClickNode(clicked, touch->getLocation())) return;
    SoundManager::getInstance()->playClickToolDouDou();
    SDKManager::getInstance()->onYinSiZhengCe();
}

}  // namespace game
