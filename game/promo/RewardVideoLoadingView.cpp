/*
 * Covers the window with a dimming layer, turns a spinner at its centre, and claims touches so
 * that they stop here.
 */
#include "game/promo/RewardVideoLoadingView.h"

#include "engine/actions/Actions.h"
#include "engine/core/Engine.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Sprite.h"
#include "game/frame/ScreenManager.h"

namespace game {

namespace {
// Seconds for 180 degrees, so a full turn takes 2 s.
constexpr double kHalfTurn = 1.0;
}  // namespace

void RewardVideoLoadingView::onRun() {
    addGrayLayer();
    const eng::Size& window = eng::Engine::getInstance().getWinSize();
    eng::Sprite* spinner = eng::Sprite::create("rewardvideo/video_loading.png");
    spinner->setPosition(window.width / 2, window.height / 2);
    spinner->setScale(ScreenManager::getInstance()->getScreenBigScale(680, 1024));
    addChild(spinner);
    // Each round goes from 0 to 180, then to 360, and is set back to 0; without the reset the next
    // round would start at 360 instead of 0.
    spinner->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::RotateTo::create(kHalfTurn, 180.f), eng::RotateTo::create(kHalfTurn, 360.f),
        eng::CallFuncN::create([](eng::Node* node) { node->setRotation(0.f); }))));
}

bool RewardVideoLoadingView::onTouchBegan(eng::Touch*, eng::Event*) {
    return true;
}

}  // namespace game
