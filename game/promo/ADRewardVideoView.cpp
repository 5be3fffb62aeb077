/*
 * Runs the panel from its slide in to its removal. onRun loads the layout and builds on it, then
 * two timers carry on as node actions: addPng asks the feed again until an advert is there, and
 * addTiaoGuo counts the close button down. A touch picks its node when it begins and acts when it
 * ends, either opening the advert or starting addExitAction. Leaving the scene tells QzSDKManager
 * and has the feed fetch the next advert.
 */
#include "game/promo/ADRewardVideoView.h"

#include <cstdlib>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/Engine.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Label.h"
#include "engine/scene/NodePath.h"
#include "game/frame/EffectManager.h"
#include "game/frame/ReaderManager.h"
#include "game/frame/SoundManager.h"
#include "game/promo/ADPanelParts.h"
#include "game/promo/ADRewardVideoManager.h"
#include "game/promo/QzSDKManager.h"
#include "game/promo/SDKManager.h"

namespace game {

namespace {

constexpr float kDesignCentreX = 450, kDesignCentreY = 700;
constexpr uint8_t kBackdropOpacity = 200;
constexpr double kTick = 1.0;

eng::Label* countdownLabel(eng::Node* close) {
    return close != nullptr ? dynamic_cast<eng::Label*>(eng::requireNodeByPath(close, "text")) : nullptr;
}

// The close button takes taps once its countdown pieces are gone.
bool countdownOver(eng::Node* close) {
    // Child 0 of the button doubles as the flag: addTiaoGuo hides it when the count ends. A button
    // without children never counts as over.
    return close != nullptr && !close->getChildren().empty() && !close->getChildren()[0]->isVisible();
}

}  // namespace

eng::Node* ADRewardVideoView::ui(const std::string& path) {
    return uiNode(path);
}

void ADRewardVideoView::onEnter() {
    // Read first, so that it holds the state from before QzSDKManager is told of the panel.
    bannerWasVisible = SDKManager::getInstance()->getBannerVisible();
    QzSDKManager::getInstance()->onModalEnter();
    SUIADView::onEnter();
}

void ADRewardVideoView::onExit() {
    SUIADView::onExit();
    // Without a running scene the game is shutting down: there is nothing to give back.
    if (eng::Engine::getInstance().getRunningScene() == nullptr) return;
    QzSDKManager::getInstance()->onModalExit();
    // Replaces the advert just shown, so the next panel starts with a fresh one.
    ADRewardVideoManager::getInstance()->onLoadADHttp();
}

void ADRewardVideoView::onRun() {
    eng::Node* layout = ReaderManager::getNodeFromStudio("adnew/shuping/ad_rewardvideo.csb", ALIGN_CENTER,
                                                         SCALE_FULL_X, 900, 1400);
    setUINode(layout);
    addChild(layout);
    // Must come before addPngLoading and addPng: it creates the "icon/ad/ad" nodes they look up.
    addMask();
    addComeAction();
    addPngLoading();
    addPng();
    addTiaoGuo(false);
}

void ADRewardVideoView::addMask() {
    adpanel::addMask(ui("zhuti/chatu"), "adnew/12.png", eng::Vec2(0, 28),
                     "adnew/shuping/ad_rewardvideo_tu.csb");
}

void ADRewardVideoView::addComeAction() {
    if (eng::Node* bj = ui("bj")) {
        bj->setOpacity(0);
        bj->runAction(eng::FadeTo::create(adpanel::kSlideTime, kBackdropOpacity));
    }
    if (eng::Node* body = ui("zhuti")) {
        // Starts one window width to the left and slides to (450, 700), the middle of the 900 x
        // 1400 layout.
        body->setPositionX(-eng::Engine::getInstance().getWinSize().width);
        body->runAction(eng::MoveTo::create(adpanel::kSlideTime, eng::Vec2(kDesignCentreX, kDesignCentreY)));
    }
}

void ADRewardVideoView::addPngLoading() {
    adpanel::addPngLoading(ui("zhuti/chatu/icon/ad/ad"), false);
}

void ADRewardVideoView::addPng() {
    ADRewardVideoManager* feed = ADRewardVideoManager::getInstance();
    // With no advert, this call also starts a request when it can, so the 0.5 s retry recovers
    // from a failed load too. The retry ends at the first success, so addAdvertPng reports a
    // single impression per panel.
    if (feed->getAdvertIsOk()) {
        feed->addAdvertPng(ui("zhuti/chatu/icon/ad/ad"));
        return;
    }
    getUINode()->runAction(eng::Sequence::create(eng::DelayTime::create(adpanel::kRetryTime),
                                                 eng::CallFunc::create([this] { addPng(); })));
}

void ADRewardVideoView::addTiaoGuo(bool tick) {
    eng::Node* close = ui("zhuti/close");
    eng::Label* label = countdownLabel(close);
    if (label == nullptr) return;
    // Arms a single step on the label; each step arms the next one, so the countdown stops by not
    // calling this.
    auto next = [label, this] {
        label->runAction(eng::Sequence::create(eng::DelayTime::create(kTick),
                                               eng::CallFunc::create([this] { addTiaoGuo(true); })));
    };
    if (!tick) {
        label->setString(std::to_string(kCountdown));
        next();
        return;
    }
    // The label's own text holds the count. From "3", the first tick reads 3 and shows 2, the
    // second shows 1, and the third reads 1, shows 0 and goes on to hide the pieces, 3 s after the
    // start.
    const int n = std::atoi(label->getString().c_str());
    label->setString(std::to_string(n - 1));
    if (n > 1) {
        next();
        return;
    }
    const auto& pieces = close->getChildren();
    for (size_t i = 0; i < pieces.size() && i < 2; ++i) pieces[i]->setVisible(false);
}

void ADRewardVideoView::addExitAction() {
    // The reward comes at once and does not wait for the slide to finish.
    SDKManager::getInstance()->onRewardVideoClose(true, REWARDVIDEO_HOUSE);
    eng::Node* bj = ui("bj");
    if (bj != nullptr) {
        // Ends a fade-in that may still be running, which would otherwise work against the fade to
        // 0.
        bj->stopAllActions();
        bj->runAction(eng::Sequence::create(eng::FadeTo::create(adpanel::kSlideTime, 0),
                                            eng::CallFunc::create([this] { removeFromParent(); })));
    }
    if (eng::Node* body = ui("zhuti")) {
        body->stopAllActions();
        body->runAction(eng::MoveTo::create(
            adpanel::kSlideTime, eng::Vec2(eng::Engine::getInstance().getWinSize().width, kDesignCentreY)));
    }
    // Without its backdrop the panel still goes.
    if (bj == nullptr) removeFromParent();
}

// --- touches: every one is claimed ---

bool ADRewardVideoView::onTouchBegan(eng::Touch* touch, eng::Event*) {
    // Forgets the last touch's node, so that a touch on nothing does nothing when it ends.
    setClickNode(nullptr);
    const eng::Vec2& at = touch->getLocation();
    eng::Node* close = ui("zhuti/close");
    // A tap on "close" during the countdown falls through to the picture test. That one checks
    // "kuang" but stores "chatu", the name onTouchEnded compares with.
    if (getIsClickNode(close, at) && countdownOver(close))
        setClickNode(close);
    else if (getIsClickNode(ui("zhuti/chatu/kuang"), at))
        setClickNode(ui("zhuti/chatu"));
    return true;
}

void ADRewardVideoView::onTouchEnded(eng::Touch*, eng::Event*) {
    eng::Node* clicked = getClickNode();
    if (clicked == nullptr) return;
    SoundManager::getInstance()->playClickToolDouDou();
    if (clicked->getName() == "close") {
        EffectManager::getInstance()->playToFlatToInit(clicked, 1, 1);
        addExitAction();
        // Stops further touches during the 0.3 s slide, so a second tap cannot hand out the reward
        // again.
        clearEvent(true);
    } else if (clicked->getName() == "chatu") {
        ADRewardVideoManager::getInstance()->clickQzAD();
    }
}

}  // namespace game
