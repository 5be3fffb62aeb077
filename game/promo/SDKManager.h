#pragma once

#include <string>

#include "game/promo/RewardVideoManager.h"

namespace game {

template <typename T>
class Singleton;

// The game's only door to the application's Java part: network banner, interstitial and
// rewarded video, store, review and privacy pages, device language and country. It owns the
// banner rule: while a banner is wanted the backdrop "banner_bg" shows and the main layer is
// raised by the banner height; while no network banner has loaded, the house banner stands
// in for it; while a modal advertising panel is up the banner waits for it to go
// (QzSDKManager). A Java method that cannot be found is skipped; getters then give "" (the banner
// height 15).
class SDKManager {
public:
    static SDKManager* getInstance();

    // --- banner ---
    void showBanner();
    // With `all` the house banner goes too.
    void hideBanner(bool all);
    // Lays the screen out for a shown banner; with `onlyIfLoaded` only while a network banner
    // is wanted and has loaded.
    void changeBanner(bool onlyIfLoaded);
    // The banner height in window pixels: the number the Java part reports, plus 15.
    int getBannerHeight();

    // --- interstitials ---
    // 0.3 s later, on the root scene, asks for a house interstitial.
    void showQzInterstial(bool counted);
    void addInterstial();
    // The network interstitial when one is ready, otherwise an uncounted house interstitial;
    // neither while a modal advertising panel is up.
    void showAmobInterstial();

    // --- rewarded video ---
    bool isRewardVideoLoader();
    void addRewardVideo();
    // Mutes the music until a close callback, then plays the network video.
    void showRewardVideo();
    // A video was closed, the network one or the house panel: music back, then the lock
    // waiting for that video is told whether it was earned.
    void onRewardVideoClose(bool completed, REWARDVIDEO_SOURCE video);

    // --- pages and device ---
    void showCommon();
    void onCommon();
    void onYinSiZhengCe();
    void showReview();
    void onMore();
    void showNative();
    void closeNative();
    void showExit();
    std::string getLanguage();
    std::string getCountry();
    // Opens another application's store page.
    void onOpenOther(const std::string& id);

    // --- the Java part's reports (the native callbacks run these) ---
    void onRewardVideoSuccess();
    // Only the first report counts: the house banner goes and the screen makes room.
    void onBannerSuccess();
    void onInterstialSuccess();

    virtual bool getBannerVisible() { return bannerVisible; }
    virtual void setBannerVisible(bool visible) { bannerVisible = visible; }
    virtual bool getBannerSuccess() { return bannerSuccess; }
    virtual void setBannerSuccess(bool success) { bannerSuccess = success; }

protected:
    friend class Singleton<SDKManager>;
    SDKManager() = default;
    virtual ~SDKManager() = default;

private:
    bool bannerVisible = false;
    bool bannerSuccess = false;
    bool interstitialReady = false;
};

}  // namespace game
