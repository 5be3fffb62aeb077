#pragma once

namespace game {

template <typename T>
class Singleton;

// Puts the game's own house adverts on the root scene, above the four layers, where they
// outlive scene changes until they close themselves: the house banner "ad_banner" (z-order
// 100), the house interstitial (100, with or without its more-apps button), the house
// reward-video panel (100), the exit panel "tuichu" (102, one at a time) and the side panel
// (99). It holds no panel: it finds the banner and the exit panel again by name.
//
// Pacing of counted house interstitials: one at most every 10 s (a request in the cool-down is
// dropped), ten in a run; from the eleventh on, requests go to the network interstitial
// (SDKManager::showAmobInterstial), which falls back to an uncounted house one. Uncounted
// requests are always shown and touch neither the count nor the cool-down. The cool-down is an
// action on the root scene, so neither a scene change nor the panel's closing ends it.
class QzSDKManager {
  public:
    static constexpr int kPanelZOrder = 100;
    static constexpr int kExitPanelZOrder = 102;
    static constexpr int kSidePanelZOrder = 99;
    static constexpr int kMaxInterstitials = 10;
    static constexpr double kCoolDown = 10;

    static QzSDKManager* getInstance();

    // Replaces the house banner, or only removes it once the network banner has loaded.
    void showBanner();
    // Removes the house banner.
    void hideBanner();
    // The network banner has loaded: the house banner goes.
    void onBannerSuccess();
    // Paces and shows the house interstitial.
    void showInterstitial(bool counted);
    // Ten or more counted house interstitials have been shown in this run.
    bool getInterstitialMax();
    // Opens the house reward-video panel.
    void showRewardVideos();
    // Opens the house interstitial with its more-apps button (the promotion buttons' tap):
    // no count, no cool-down.
    void showInterstitialMoreApp();
    // Opens the exit panel unless one is open.
    void showInterstitialTuiChu();
    // Opens the side panel.
    void showInterstitialCeBian();

    int getInterstitialCount() const { return interstitialCount; }
    bool getCoolDown() const { return coolDown; }

  private:
    friend class Singleton<QzSDKManager>;
    QzSDKManager() = default;

    int interstitialCount = 0;
    bool coolDown = false;
};

}  // namespace game
