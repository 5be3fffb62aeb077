#pragma once

namespace game {

template <typename T>
class Singleton;

// Puts the game's own house adverts on the root scene, above the four layers, where they
// outlive scene changes until they close themselves: the house banner "ad_banner" (z-order
// 100), the house interstitial (100, with or without its more-apps button), the house
// reward-video panel (100), the exit panel "tuichu" (102, one at a time) and the side panel
// (99). It holds no panel: it finds them again on the root scene.
//
// One modal panel in charge at a time. While a modal panel (the exit panel, an interstitial,
// the more-apps page, the reward panel) is up, no other advertising panel opens over or under
// it, except the exit panel, which opens over any of them: a request for another panel is
// dropped (a counted interstitial is then not counted), and the banner, network or house,
// waits: it shows when the last modal panel has gone, if it is still wanted then. The first
// modal panel hides the banner; whether it was wanted is what the wait starts from.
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
    // Opens the house reward-video panel; false when another panel is in charge.
    bool showRewardVideos();
    // Opens the house interstitial with its more-apps button (the promotion buttons' tap):
    // no count, no cool-down.
    void showInterstitialMoreApp();
    // Opens the exit panel unless one is open, over any other panel.
    void showInterstitialTuiChu();
    // Opens the side panel.
    void showInterstitialCeBian();

    // --- the modal panel in charge ---
    // A modal advertising panel is up.
    bool getModalOpen();
    // A modal panel enters: the first one hides the banner, remembering whether it was wanted.
    void onModalEnter();
    // A modal panel has left the scene: when it was the last, a banner still wanted is shown.
    void onModalExit();
    // The banner is asked for: true when it must wait for the modal panels to go.
    bool holdBanner();
    // The banner is no longer wanted, not even once the modal panels have gone.
    void dropBanner() { bannerWaiting = false; }

    int getInterstitialCount() const { return interstitialCount; }
    bool getCoolDown() const { return coolDown; }

  private:
    friend class Singleton<QzSDKManager>;
    QzSDKManager() = default;

    int interstitialCount = 0;
    bool coolDown = false;
    bool bannerWaiting = false;  // the banner is wanted once the modal panels have gone
};

}  // namespace game
