#pragma once

#include "game/frame/SUIADView.h"

namespace game {

// The house reward-video panel: opened by QzSDKManager::showRewardVideos (root scene, z-order
// 100) when a locked item is tapped and no network video is ready. Modal: it claims every
// touch. It shows the reward-video feed's picture (spinner until then) and a 3-2-1 countdown
// on its close button; a tap on the picture area "chatu" opens the advert and the panel stays.
// Once the countdown has ended, a tap on "close" counts as a completed video: the music comes
// back, the waiting item is unlocked, and the panel slides out and goes, taking no further
// touches. A modal panel: the banner waits while it is up (QzSDKManager). Layout
// "adnew/shuping/ad_rewardvideo.csb" (centre, fit width, 900 x 1400); the slots are reached
// as "zhuti/chatu/icon/ad/ad", the countdown as "zhuti/close/text".
class ADRewardVideoView : public SUIADView {
  public:
    static constexpr int kCountdown = 3;

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onRun() override;
    bool isModal() const override { return true; }

    void addMask();
    void addComeAction();
    void addPngLoading();
    void addPng();
    // false starts the countdown at 3; true counts one down, a second after the last.
    void addTiaoGuo(bool tick);
    // The reward, then the slide out and removal.
    void addExitAction();

    // The banner was wanted when the panel came up.
    bool getBannerWasVisible() const { return bannerWasVisible; }

  private:
    eng::Node* ui(const std::string& path);

    bool bannerWasVisible = false;
};

}  // namespace game
