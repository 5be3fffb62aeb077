/*
 * Loads the bubble's layout and leaves visible the one flag whose tag equals the current language.
 * That choice is made when the view starts; a later language change shows only after addAction
 * runs again. A touch is claimed only if it begins on a flag, and that flag is kept as the click
 * node. The picker opens only if the touch also ends on it, so sliding off cancels the tap.
 */
#include "game/frame/LanguagePaoPaoView.h"

#include "engine/base/Create.h"
#include "engine/events/Touch.h"
#include "game/frame/LanguageManager.h"
#include "game/frame/LanguageView.h"
#include "game/frame/ReaderManager.h"
#include "game/frame/SoundManager.h"
#include "game/frame/UiLayer.h"

namespace game {

void LanguagePaoPaoView::onRun() {
    eng::Node* ui =
        ReaderManager::getNodeFromStudio("language/language_paopao.csb", ALIGN_BOTTOM_RIGHT, SCALE_SMALL, 680, 1024);
    setUINode(ui);
    addChild(ui);
    addAction();
}

eng::Node* LanguagePaoPaoView::getFlags() {
    return uiNode("paopao");
}

void LanguagePaoPaoView::addAction() {
    eng::Node* flags = getFlags();
    if (flags == nullptr) return;
    const int current = LanguageManager::getInstance()->getCurrentLanguage();
    // Hiding comes first, in a pass of its own, because the next loop stops at its first match and
    // would leave later flags showing.
    for (eng::Node* flag : flags->getChildren()) flag->setVisible(false);
    for (eng::Node* flag : flags->getChildren()) {
        if (flag->getTag() == current) {
            flag->setVisible(true);
            break;
        }
    }
}

bool LanguagePaoPaoView::onTouchBegan(eng::Touch* touch, eng::Event*) {
    setClickNode(nullptr);
    eng::Node* flags = getFlags();
    if (flags == nullptr) return false;
    for (eng::Node* flag : flags->getChildren()) {
        if (getIsClickNode(flag, touch->getLocation())) {
            setClickNode(flag);
            return true;
        }
    }
    return false;
}

void LanguagePaoPaoView::onTouchEnded(eng::Touch* touch, eng::Event*) {
    eng::Node* flag = getClickNode();
    if (flag == nullptr || !getIsClickNode(flag, touch->getLocation())) return;
    SoundManager::getInstance()->playEffect("doudou.mp3");
    LanguageView* picker = eng::create<LanguageView>();
    UiLayer* top = UiLayer::getInstance();
    if (picker != nullptr && top != nullptr) top->addChild(picker);
}

}  // namespace game
