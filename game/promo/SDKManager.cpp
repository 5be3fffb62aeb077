/*
 * Passes the game's banner, interstitial, video and page requests to static methods of one Java
 * class, and keeps flags for the wanted banner, the loaded banner and the ready interstitial.
 * Requests go out through callJava or askJava; reports come back through onBannerSuccess,
 * onInterstialSuccess and onRewardVideoSuccess, and later requests read what those stored.
 * showBanner and showAmobInterstial ask QzSDKManager about a modal panel before they do anything
 * else. Whether a rewarded video is ready is kept in RewardVideoManager, not here.
 */
#include "game/promo/SDKManager.h"

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Engine.h"
#include "engine/java/JavaBridge.h"
#include "engine/scene/Scene.h"
#include "game/frame/MainLayer.h"
#include "game/frame/Singletons.h"
#include "game/frame/SoundManager.h"
#include "game/promo/JavaNames.h"
#include "game/promo/QzSDKManager.h"
#include "game/promo/RewardVideoManager.h"

namespace game {

namespace {

// Added to the reported banner height, and also the headroom leadingInteger leaves below INT_MAX
// for that addition.
constexpr int kBannerMargin = 15;

// The defaults fit a Java method with no arguments and no result. A call with arguments has to
// pass its own JNI signature, as onOpenOther does for its one string, because Java methods are
// looked up by name and signature together.
void callJava(const char* method, const std::vector<std::string>& args = {},
              const char* signature = "()V") {
    eng::JavaBridge::getInstance().callStaticVoid(JavaNames::adView(), method, signature, args);
}

// The signature is fixed to no arguments and a String result, so even the banner height arrives as
// text and has to be parsed.
std::string askJava(const char* method) {
    return eng::JavaBridge::getInstance().callStaticString(JavaNames::adView(), method,
                                                           "()Ljava/lang/String;");
}

// The integer a text begins with (leading blanks and a sign allowed), 0 when it begins with no
// digit; kept in a range that leaves room for the margin.
int leadingInteger(const std::string& text) {
    // strtoll stops at the first character that is no digit and saturates on overflow, so "90px"
    // gives 90, "" gives 0 and an overlong number still meets the limits below.
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    // With this cap the sum in getBannerHeight reaches INT_MAX at most and cannot overflow.
    if (value > INT_MAX - kBannerMargin) return INT_MAX - kBannerMargin;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// Looked up afresh on each call because the running scene changes. Null means no scene or a scene
// without the backdrop; callers then skip it.
eng::Node* bannerBackdrop() {
    eng::Scene* root = eng::Engine::getInstance().getRunningScene();
    return root != nullptr ? root->getChildByName("banner_bg") : nullptr;
}

void raiseMainLayer(float y) {
    if (MainLayer* mainLayer = MainLayer::getInstance()) mainLayer->setPositionY(y);
}

}  // namespace

SDKManager* SDKManager::getInstance() { return Singleton<SDKManager>::get(); }

// --- banner ---

void SDKManager::showBanner() {
    // Never over or under a modal advertising panel: it waits for the last one to go.
    if (QzSDKManager::getInstance()->holdBanner()) return;
    // Set before changeBanner(true), which returns at once while this is false. If no network
    // banner has loaded yet, that call does nothing and onBannerSuccess lays the screen out later.
    bannerVisible = true;
    changeBanner(true);
    QzSDKManager::getInstance()->showBanner();
    callJava("showBanner");
}

void SDKManager::hideBanner(bool all) {
    // Cleared first, so a banner that loads after this is noted by onBannerSuccess but does not
    // raise the main layer.
    bannerVisible = false;
    if (eng::Node* backdrop = bannerBackdrop()) backdrop->setVisible(false);
    raiseMainLayer(0.f);
    QzSDKManager* presenter = QzSDKManager::getInstance();
    presenter->dropBanner();
    if (all) presenter->hideBanner();
    callJava("hideBanner");
}

void SDKManager::changeBanner(bool onlyIfLoaded) {
    // Passing false skips both flags and lays the screen out whatever their state.
    if (onlyIfLoaded && (!bannerVisible || !bannerSuccess)) return;
    if (eng::Node* backdrop = bannerBackdrop()) backdrop->setVisible(true);
    raiseMainLayer(static_cast<float>(getBannerHeight()));
}

// A report of "50" gives 65; an empty or non-numeric one gives 15.
int SDKManager::getBannerHeight() { return leadingInteger(askJava("getBannerHeight")) + kBannerMargin; }

// --- interstitials ---

void SDKManager::showQzInterstial(bool counted) {
    eng::Scene* root = eng::Engine::getInstance().getRunningScene();
    if (root == nullptr) return;
    // The delay runs as an action of the scene, so without a running scene the request is dropped.
    // `counted` is captured by value because the parameter is gone when the callback runs.
    root->runAction(eng::Sequence::create(eng::DelayTime::create(0.3), eng::CallFunc::create([counted] {
        QzSDKManager::getInstance()->showInterstitial(counted);
    })));
}

void SDKManager::addInterstial() { callJava("addAdmobInterstitial"); }

void SDKManager::showAmobInterstial() {
    // A modal advertising panel is in charge: nothing opens over it; a ready one stays ready.
    if (QzSDKManager::getInstance()->getModalOpen()) return;
    if (!interstitialReady) {
        showQzInterstial(false);
        return;
    }
    // Cleared before the call, so one onInterstialSuccess report pays for one showing; until the
    // next report, requests fall back to the house interstitial.
    interstitialReady = false;
    callJava("showAdmobInterstitial");
}

// --- rewarded video ---

bool SDKManager::isRewardVideoLoader() { return RewardVideoManager::getInstance()->getRewardVideoSuccess(); }

void SDKManager::addRewardVideo() { callJava("addRewardVideo"); }

void SDKManager::showRewardVideo() {
    SoundManager::getInstance()->stopBgSoundAD();
    // The ready video is used up here: isRewardVideoLoader answers false until
    // onRewardVideoSuccess reports another.
    RewardVideoManager::getInstance()->setRewardVideoSuccess(false);
    callJava("showRewardVideo");
}

void SDKManager::onRewardVideoClose(bool completed, REWARDVIDEO_SOURCE video) {
    // Undoes the stopBgSoundAD of showRewardVideo, and runs for an early close as well;
    // `completed` matters only to RewardVideoManager.
    SoundManager::getInstance()->playBgSoundAD();
    RewardVideoManager::getInstance()->onRewardVideoClose(completed, video);
}

// --- pages and device ---

void SDKManager::showCommon() { callJava("showCommon"); }
void SDKManager::onCommon() { callJava("onCommon"); }
void SDKManager::onYinSiZhengCe() { callJava("onYinSiZhengCe"); }
void SDKManager::showReview() { callJava("showReview"); }
void SDKManager::onMore() { callJava("onMore"); }
void SDKManager::showNative() { callJava("showNative"); }
void SDKManager::closeNative() { callJava("closeNative"); }
void SDKManager::showExit() { callJava("showExit"); }
std::string SDKManager::getLanguage() { return askJava("getLanguage"); }
std::string SDKManager::getCountry() { return askJava("getCountry"); }
void SDKManager::onOpenOther(const std::string& id) {
    callJava("onOpenOther", {id}, "(Ljava/lang/String;)V");
}

// --- reports ---

void SDKManager::onRewardVideoSuccess() { RewardVideoManager::getInstance()->setRewardVideoSuccess(true); }

void SDKManager::onBannerSuccess() {
    // The flag stays set after hideBanner, so a later showBanner can lay the screen out at once
    // without a new report.
    if (bannerSuccess) return;
    bannerSuccess = true;
    QzSDKManager::getInstance()->onBannerSuccess();
    changeBanner(true);
}

void SDKManager::onInterstialSuccess() { interstitialReady = true; }

}  // namespace game
