/*
 * Launches the game on the engine: window and frame loop settings, ad callbacks, start-up work,
 * then the splash scene.
 */
#include "game/frame/AppDelegate.h"

#include "engine/core/Engine.h"
#include "game/frame/GameInfo.h"
#include "game/frame/GameMain.h"
#include "game/frame/ScreenManager.h"
#include "game/promo/AdCallbacks.h"

namespace game {

bool AppDelegate::applicationDidFinishLaunching() {
    eng::Engine& engine = eng::Engine::getInstance();
    // An existing window view is kept, and with it whatever title it has.
    if (!engine.hasWindowView()) {
        engine.setHasWindowView(true);
        engine.setWindowTitle(kGameTitle);
    }
    engine.setDisplayStats(false);
    engine.setAnimationInterval(1.0 / 60.0);

    // The callbacks are in place before the start-up work and the first scene run.
    registerAdCallbacks();
    GameMain().onRun();
    ScreenManager::getInstance()->changeScene(SCENE_LOGO, false);
    return true;
}

void AppDelegate::applicationDidEnterBackground() { eng::Engine::getInstance().stopAnimation(); }

void AppDelegate::applicationWillEnterForeground() { eng::Engine::getInstance().startAnimation(); }

}  // namespace game
