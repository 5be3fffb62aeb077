/*
 * Shows the picker over a gray layer and turns a tap into a change of language. The start of the
 * touch fixes the target, with the close button tried before the language buttons; the end acts on
 * that target wherever the finger is lifted.
 */
#include "game/frame/LanguageView.h"

#include "engine/events/Touch.h"
#include "game/frame/LanguageManager.h"
#include "game/frame/ReaderManager.h"
#include "game/frame/ScreenManager.h"
#include "game/frame/SoundManager.h"

namespace game {

void LanguageView::onRun() {
    addGrayLayer();
    eng::Node* ui = ReaderManager::getNodeFromStudio("language/language.csb", ALIGN_CENTER, SCALE_SMALL, 680, 1024);
    setUINode(ui);
    addChild(ui);
}

bool LanguageView::onTouchBegan(eng::Touch* touch, eng::Event*) {
    setClickNode(nullptr);
    eng::Node* ui = getUINode();
    if (ui == nullptr) return true;
    const eng::Vec2& at = touch->getLocation();
    eng::Node* close = uiNode("close");
    if (getIsClickNode(close, at)) {
        setClickNode(close);
        return true;
    }
    for (eng::Node* child : ui->getChildren()) {
        if (child->getName() == "language" && getIsClickNode(child, at)) {
            setClickNode(child);
            break;
        }
    }
    return true;
}

void LanguageView::onTouchEnded(eng::Touch*, eng::Event*) {
    eng::Node* clicked = getClickNode();
    if (clicked == nullptr) return;
    if (clicked->getName() == "close") {
        // Removal may destroy this view, so nothing of it is used afterwards.
        removeFromParentAndCleanup(true);
        return;
    }
    SoundManager::getInstance()->playEffect("doudou.mp3");
    LanguageManager* languages = LanguageManager::getInstance();
    // The tag is the language itself: tag 3 stores LANGUAGE_ARABIC. The new table is loaded before
    // the title is asked for.
    languages->setCurrentLanguage(static_cast<LANGUAGE_TYPE>(clicked->getTag()));
    ScreenManager::getInstance()->changeScene(SCENE_HOME, true);
    languages->setIsXiuGai(true);
}

}  // namespace game
