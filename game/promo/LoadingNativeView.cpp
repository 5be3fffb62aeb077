#include "game/promo/LoadingNativeView.h"

#include <cmath>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/Engine.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/Label.h"
#include "engine/scene/NodePath.h"
#include "engine/widgets/ProgressBar.h"
#include "game/frame/ReaderManager.h"
#include "game/frame/TouchBinding.h"

namespace game {

namespace {

// 100 steps of 0.04 s, one percent each, fill the bar in 4 s.
constexpr int kSteps = 100;
constexpr double kStepTime = 0.04;

}  // namespace

void LoadingNativeView::onEnter() {
    // Every entry builds the screen afresh: what an earlier entry left goes first, so that it
    // holds one listener, one bar, and counts from 0 % again.
    eng::EventDispatcher& dispatcher = eng::Engine::getInstance().getEventDispatcher();
    dispatcher.removeEventListenersForTarget(this);
    stopAllActions();
    removeAllChildren();
    // Owned by the dispatcher and tied to this node: it goes with the screen.
    dispatcher.addEventListenerWithSceneGraphPriority(bindTouchHandlers(this), this);
    // The node's own entry; the curtain's picture is not put up.
    eng::NodeGrid::onEnter();

    addChild(ReaderManager::getNodeFromStudio("yuansheng_loading/loading_bj.csb", ALIGN_CENTER, SCALE_BIG, 680, 1024));
    eng::Node* loading =
        ReaderManager::getNodeFromStudio("yuansheng_loading/loading.csb", ALIGN_CENTER, SCALE_FULL_X, 680, 1024);
    addChild(loading);
    if (auto* bar = dynamic_cast<eng::ProgressBar*>(eng::requireNodeByPath(loading, "bar")))
        bar->setPercent(0);
    if (auto* label = dynamic_cast<eng::Label*>(eng::requireNodeByPath(loading, "jindu")))
        label->setString("0%");
    addAction(loading);
}

void LoadingNativeView::addAction(eng::Node* loading) {
    auto* bar = dynamic_cast<eng::ProgressBar*>(eng::requireNodeByPath(loading, "bar"));
    auto* label = dynamic_cast<eng::Label*>(eng::requireNodeByPath(loading, "jindu"));
    if (bar == nullptr || label == nullptr) return;
    runAction(eng::Repeat::create(eng::Sequence::create(eng::DelayTime::create(kStepTime), eng::CallFunc::create([bar, label] {
                                      bar->setPercent(bar->getPercent() + 1);
                                      label->setString(std::to_string(static_cast<int>(std::lround(bar->getPercent()))) + "%");
                                  })),
                                  kSteps));
}

}  // namespace game
