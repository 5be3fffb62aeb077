/*
 * Shows the logo centred in the window, hides the banner and prepares the fonts of the first story
 * line. A timed action then asks for the title; nothing in this code waits for the fonts or for a
 * touch.
 */
#include "game/frame/LogoView.h"

#include "engine/actions/Actions.h"
#include "engine/core/Engine.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "game/frame/LanguageManager.h"
#include "game/frame/ScreenManager.h"
#include "game/promo/SDKManager.h"

namespace game {

void LogoView::onRun() {
    const eng::Size& window = eng::Engine::getInstance().getWinSize();
    eng::Sprite* logo = eng::Sprite::create(kPicture);
    logo->setScale(ScreenManager::getInstance()->getScreenBigScale(768, 1024));
    logo->setPosition(window.width / 2, window.height / 2);
    addChild(logo);

    SDKManager::getInstance()->hideBanner(true);
    // While the splash shows, the fonts of the story's first line get ready.
    eng::Label::warmUp(LanguageManager::getInstance()->getInfo("1"));

    // The wait is an action, not a blocking sleep, so frames go on being drawn meanwhile.
    runAction(eng::Sequence::create(eng::DelayTime::create(kShowTime), eng::CallFunc::create([] {
        ScreenManager::getInstance()->changeScene(SCENE_HOME, true);
    })));
}

}  // namespace game
