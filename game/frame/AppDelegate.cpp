#include "game/frame/AppDelegate.h"

#include "engine/core/Engine.h"
#include "game/frame/GameInfo.h"

namespace game {

// The start-up routine and the first scene arrive with the game frame; until then the launch
// only sets up the window view and the frame loop.
bool AppDelegate::applicationDidFinishLaunching() {
    eng::Engine& engine = eng::Engine::getInstance();
    if (!engine.hasWindowView()) {
        engine.setHasWindowView(true);
        engine.setWindowTitle(kGameTitle);
    }
    engine.setDisplayStats(false);
    engine.setAnimationInterval(1.0 / 60.0);
    return true;
}

void AppDelegate::applicationDidEnterBackground() { eng::Engine::getInstance().stopAnimation(); }

void AppDelegate::applicationWillEnterForeground() { eng::Engine::getInstance().startAnimation(); }

}  // namespace game
