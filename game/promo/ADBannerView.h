#pragma once

#include "game/frame/SUIADView.h"

namespace game {

// The house banner "ad_banner": a strip at the foot of the window standing in for the network
// banner while none has loaded (root scene, z-order 100, made by QzSDKManager::showBanner). It
// slides up, shows the banner feed's picture cut to its stencil (spinner until then), opens
// the advert on a tap on its frame "kuang", and closes on "close": it slides down, the banner
// is no longer wanted (the main layer drops), and 20 s later a fresh banner is asked for. It
// takes only touches on those two. Layout "adnew/shuping/ad_banner.csb" (bottom-centre, fit,
// 900 x 1400); the slots are reached as "zhuti/icon/ad/ad".
class ADBannerView : public SUIADView {
  public:
    static constexpr const char* kName = "ad_banner";
    static constexpr double kReturnTime = 20;

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onRun() override;

    void addMask();
    // The body rises from 1.5 picture heights below its place in 0.3 s.
    void addComeAction();
    void addPngLoading();
    // Fills the slots once the feed has its advert, asking again every 0.5 s until then.
    void addPng();
    // The body slides down, then the banner is no longer wanted and this view hides.
    void addExitAction();
    // 20 s later the banner is wanted again.
    void addAgain();

  private:
    eng::Node* ui(const std::string& path);
    // The height the body slides by: the first slot picture's height on the body's scale.
    float slideHeight();
};

}  // namespace game
