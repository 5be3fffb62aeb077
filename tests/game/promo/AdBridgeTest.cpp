/*
 * Checks the traffic between the game and the Java ad code in both directions. Calls out go
 * through SDKManager to in-process Java methods that the harness records; reports come back as
 * named callbacks through the bridge and take effect on the next frame. The tests follow the state
 * this leaves: banner wanted or loaded, house banner, backdrop, main layer position, ready
 * interstitial and music volume.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Engine.h"
#include "engine/java/JavaBridge.h"
#include "engine/scene/Scene.h"
#include "game/frame/MainLayer.h"
#include "game/promo/AdCallbacks.h"
#include "game/promo/JavaNames.h"
#include "game/promo/RewardVideoManager.h"
#include "game/promo/SDKManager.h"
#include "tests/support/GameHarness.h"

namespace {

using game::MainLayer;
using game::SDKManager;

// The constructor only registers Java methods. Launching is left to the tests, so that they can
// first change or remove answers, or do without a launch.
class AdBridge : public ::testing::Test {
protected:
    AdBridge() {
        for (const char* method :
             {"showBanner", "hideBanner", "addAdmobInterstitial", "showAdmobInterstitial", "addRewardVideo",
              "showRewardVideo", "showReview"})
            h.javaHas(method);
    }
    // The default answer of 90 is why 105 appears as the raised position in the tests below.
    void launch(const std::string& bannerHeight = "90") {
        h.javaAnswers("getBannerHeight", bannerHeight);
        h.launch();
    }
    SDKManager* sdk() { return SDKManager::getInstance(); }
    float mainLayerY() { return MainLayer::getInstance()->getPositionY(); }
    bool backdropShown() { return h.find("banner_bg")->isVisible(); }
    // Counts the house banners on the root scene and, in passing, checks that each one has z-order
    // 100.
    int houseBanners() {
        int n = 0;
        for (eng::Node* child : h.scene()->getChildren())
            if (child->getName() == "ad_banner") {
                ++n;
                EXPECT_EQ(child->getLocalZOrder(), 100);
            }
        return n;
    }
    // The Java part reports, as it does, through the bridge.
    void javaReports(const std::string& callback) {
        // Triggering only queues the report; the step after it runs the frame in which the
        // callback takes effect.
        eng::JavaBridge::triggerCallback(callback);
        h.step();
    }
    test::GameHarness h;
};

struct HeightCase {
    const char* answer;  // null: no such Java method
    int height;
};

TEST_F(AdBridge, BannerHeightIsTheReportedNumberPlusFifteen) {
    // The number is read from the front of the text: leading spaces and a sign are accepted, the
    // rest after the digits is ignored, and no digits means 0. So "  90px" gives 90 + 15 = 105 and
    // "-5" gives 10. The last case stops at the largest int instead of wrapping round.
    const HeightCase cases[] = {{"90", 105},     {nullptr, 15}, {"", 15},   {"abc", 15},
                                {"  90px", 105}, {"-5", 10},    {"+7", 22}, {"99999999999999", 2147483647}};
    for (const HeightCase& c : cases) {
        SCOPED_TRACE(c.answer ? c.answer : "(missing)");
        // Drops the answer of the case before; without this the missing-method case would still
        // find one.
        eng::JavaBridge::getInstance().inProcess().clear();
        if (c.answer != nullptr) h.javaAnswers("getBannerHeight", c.answer);
        EXPECT_EQ(sdk()->getBannerHeight(), c.height);
    }
}

TEST_F(AdBridge, ShownBannerRaisesTheMainLayerByTheBannerHeight) {
    launch("90");
    sdk()->showBanner();
    EXPECT_FLOAT_EQ(mainLayerY(), 105.f);
    sdk()->hideBanner(true);
    EXPECT_FLOAT_EQ(mainLayerY(), 0.f);

    // The height is asked afresh every time the screen makes room.
    eng::JavaBridge::getInstance().inProcess().removeMethod(game::JavaNames::adView(), "getBannerHeight",
                                                            "()Ljava/lang/String;");
    // With the method gone the reported number counts as 0, so the layer rises by 15 only; a
    // remembered height would give 105 again.
    sdk()->showBanner();
    EXPECT_FLOAT_EQ(mainLayerY(), 15.f);
}

TEST_F(AdBridge, HouseBannerStandsInUntilTheNetworkBannerLoads) {
    launch();
    sdk()->showBanner();
    sdk()->showBanner();
    EXPECT_EQ(houseBanners(), 1) << "each show replaces the house banner";
    EXPECT_TRUE(backdropShown());
    EXPECT_FLOAT_EQ(mainLayerY(), 105.f);
    // The Java side is asked on both shows, although only one house banner stands at the end.
    EXPECT_EQ(h.javaCallCount("showBanner"), 2);

    javaReports("onBannerSuccess");
    EXPECT_EQ(houseBanners(), 0);
    EXPECT_TRUE(backdropShown()) << "the layout stays";
    EXPECT_FLOAT_EQ(mainLayerY(), 105.f);

    sdk()->hideBanner(true);
    EXPECT_FALSE(backdropShown());
    EXPECT_FLOAT_EQ(mainLayerY(), 0.f);
    // The banner is hidden at this point, so a report that laid the screen out again would lift
    // the main layer back to 105.
    javaReports("onBannerSuccess");
    EXPECT_FLOAT_EQ(mainLayerY(), 0.f) << "only the first report counts";
    sdk()->showBanner();
    EXPECT_EQ(houseBanners(), 0) << "no house banner once a network banner has loaded";
    EXPECT_FLOAT_EQ(mainLayerY(), 105.f);
}

TEST_F(AdBridge, BannerLoadedWhileNotWantedChangesNoLayout) {
    launch();
    sdk()->showBanner();
    // From here the banner is not wanted, but the house banner still stands, so the report below
    // has something to remove without raising the layout.
    sdk()->hideBanner(false);
    EXPECT_EQ(houseBanners(), 1) << "hideBanner(false) leaves the house banner";
    javaReports("onBannerSuccess");
    EXPECT_TRUE(sdk()->getBannerSuccess());
    EXPECT_EQ(houseBanners(), 0);
    EXPECT_FALSE(backdropShown());
    EXPECT_FLOAT_EQ(mainLayerY(), 0.f);
    sdk()->showBanner();
    EXPECT_TRUE(backdropShown());
    EXPECT_FLOAT_EQ(mainLayerY(), 105.f);
    EXPECT_EQ(houseBanners(), 0);
}

TEST_F(AdBridge, BannerReportFromAnotherThreadRunsOnTheMainThread) {
    launch();
    sdk()->showBanner();
    std::thread javaThread([] { eng::JavaBridge::triggerCallback("onBannerSuccess"); });
    // Joining first makes sure the report has been handed over, so the false below means it is
    // waiting for a frame and not that the thread was slow.
    javaThread.join();
    EXPECT_FALSE(sdk()->getBannerSuccess()) << "nothing happens off the main thread";
    EXPECT_EQ(houseBanners(), 1);
    h.step();
    EXPECT_TRUE(sdk()->getBannerSuccess());
    EXPECT_EQ(houseBanners(), 0);
}

TEST_F(AdBridge, AReportBeforeAnythingElseCreatesTheBridgeFirst) {
    // No launch here: the callbacks are registered by hand, and the report arrives before the test
    // has asked for SDKManager.
    game::registerAdCallbacks();
    javaReports("onInterstialSuccess");
    SDKManager* bridge = sdk();
    EXPECT_FALSE(bridge->getBannerVisible());
    EXPECT_FALSE(bridge->getBannerSuccess());
    bridge->showAmobInterstial();
    // The Java call proves that the early report was kept, since an interstitial is shown this way
    // only when one is ready.
    EXPECT_EQ(h.javaCallCount("showAdmobInterstitial"), 1);
}

TEST_F(AdBridge, EachReadyInterstitialIsShownOnce) {
    launch();
    javaReports("onInterstialSuccess");
    // Readiness is a yes or no, not a count: two reports allow one show, and the second show finds
    // nothing ready.
    javaReports("onInterstialSuccess");
    sdk()->showAmobInterstial();
    EXPECT_EQ(h.javaCallCount("showAdmobInterstitial"), 1);

    // Nothing ready: a house interstitial is asked for 0.3 s later instead, on the root scene.
    sdk()->showAmobInterstial();
    EXPECT_EQ(h.javaCallCount("showAdmobInterstitial"), 1);
    // The 0.3 s wait is an action on the root scene, so its count going from 1 to 0 shows the
    // delay running out.
    EXPECT_EQ(h.scene()->getNumberOfRunningActions(), 1u);
    h.advance(0.35);
    EXPECT_EQ(h.scene()->getNumberOfRunningActions(), 0u);

    sdk()->addInterstial();
    EXPECT_EQ(h.javaCallCount("addAdmobInterstitial"), 1);
}

TEST_F(AdBridge, RewardVideoMutesTheMusicUntilItCloses) {
    launch();
    eng::AudioEngine& audio = eng::AudioEngine::getInstance();
    javaReports("onRewardVideoSuccess");
    EXPECT_TRUE(sdk()->isRewardVideoLoader());
    sdk()->showRewardVideo();
    // Showing uses up the loaded video at once, before the close report comes.
    EXPECT_FALSE(sdk()->isRewardVideoLoader());
    EXPECT_FLOAT_EQ(audio.getMusicVolume(), 0.f);
    EXPECT_EQ(h.javaCallCount("showRewardVideo"), 1);
    // Two different reports can end a video; this one and the plain close below must both leave
    // the music at full volume.
    javaReports("onRewardVideoCloseComplete");
    EXPECT_FLOAT_EQ(audio.getMusicVolume(), 1.f);

    sdk()->showRewardVideo();
    javaReports("onRewardVideoClose");
    EXPECT_FLOAT_EQ(audio.getMusicVolume(), 1.f);
}

TEST_F(AdBridge, MissingJavaMethodsAreSkipped) {
    // Removes what the constructor registered, and does so before launch, so that start-up itself
    // also runs without a single Java method.
    eng::JavaBridge::getInstance().inProcess().clear();
    h.launch();
    sdk()->showBanner();
    sdk()->hideBanner(true);
    sdk()->showReview();
    sdk()->onOpenOther("com.example.other");
    // A missing method that should return text gives an empty string, so callers have to be ready
    // for one.
    EXPECT_EQ(sdk()->getLanguage(), "");
    EXPECT_EQ(sdk()->getCountry(), "");
    EXPECT_EQ(h.javaCallCount("showBanner"), 0);
}

TEST_F(AdBridge, StorePagesGetTheirIdentifierAsAJavaString) {
    std::vector<std::string> opened;
    // The signature means one Java string in and nothing returned; the handler still hands back an
    // empty string because its type requires one.
    eng::JavaBridge::getInstance().inProcess().addMethod(
        game::JavaNames::adView(), "onOpenOther", "(Ljava/lang/String;)V",
        [&](const std::vector<std::string>& args) {
            // Every argument is collected, so an extra one would fail the comparison just as a
            // wrong one would.
            opened.insert(opened.end(), args.begin(), args.end());
            return std::string();
        });
    sdk()->onOpenOther("com.example.other");
    EXPECT_EQ(opened, std::vector<std::string>{"com.example.other"});
}

}  // namespace
