#pragma once

namespace game {

template <typename T>
class Singleton;

// Puts the game's own house adverts on the root scene, above the four layers, and paces the
// house interstitial. The panels find each other again only by name: the house banner
// "ad_banner" (z-order 100) and the exit panel "tuichu" (z-order 102).
class QzSDKManager {
public:
    static constexpr int kPanelZOrder = 100;
    static constexpr int kExitPanelZOrder = 102;

    static QzSDKManager* getInstance();

    // Replaces the house banner, or only removes it once the network banner has loaded.
    void showBanner();
    // Removes the house banner.
    void hideBanner();
    // The network banner has loaded: the house banner goes.
    void onBannerSuccess();
    // Asks for a house interstitial.
    void showInterstitial(bool counted);
    // Ten or more counted house interstitials have been shown in this run.
    bool getInterstitialMax();
    // Opens the house interstitial with its more-apps button (the promotion buttons' tap).
    void showInterstitialMoreApp();
    // Opens the exit panel unless one is open.
    void showInterstitialTuiChu();

private:
    friend class Singleton<QzSDKManager>;
    QzSDKManager() = default;

    int interstitialCount = 0;
};

}  // namespace game
