// QzSDKManager (house-advert presenter and pacing): the counted house interstitial's cool-down,
// its count of ten and the hand-over to the network interstitial, the scene changes' preload
// after ten, the more-apps form, and one exit panel at a time.

#include <gtest/gtest.h>

#include "game/frame/ScreenManager.h"
#include "game/promo/ADBannerView.h"
#include "game/promo/ADChaYeCeBianView.h"
#include "game/promo/ADChaYeTuiChuView.h"
#include "game/promo/ADChaYeView.h"
#include "game/promo/ADRewardVideoView.h"
#include "game/promo/QzSDKManager.h"
#include "game/promo/SDKManager.h"
#include "tests/game/promo/HouseAdvertFixture.h"

namespace {

using adtest::panels;
using game::ADChaYeView;
using game::QzSDKManager;

class HouseAdvertPacing : public adtest::HouseAdvertTest {
  protected:
    QzSDKManager* presenter() { return QzSDKManager::getInstance(); }
    // House interstitials of the plain form on the root scene (not the exit or side panel).
    int interstitials() {
        int n = 0;
        for (ADChaYeView* panel : panels<ADChaYeView>())
            n += dynamic_cast<game::ADChaYeTuiChuView*>(panel) == nullptr &&
                 dynamic_cast<game::ADChaYeCeBianView*>(panel) == nullptr;
        return n;
    }
    // Closes every house interstitial up at once; returns how many there were.
    int closeInterstitials() {
        const int n = interstitials();
        for (ADChaYeView* panel : panels<ADChaYeView>())
            if (dynamic_cast<game::ADChaYeTuiChuView*>(panel) == nullptr) panel->removeFromParent();
        return n;
    }
    // Ten counted house interstitials, 10.5 s apart, each closed before the next; returns how
    // many came up.
    int showTen() {
        int shown = 0;
        for (int i = 0; i < 10; ++i) {
            presenter()->showInterstitial(true);
            shown += closeInterstitials();
            h.advance(10.5);
        }
        return shown;
    }
};

TEST_F(HouseAdvertPacing, CountedRequestsAreCooledDownForTenSeconds) {
    struct Request {
        double at;  // seconds from the first request
        bool counted;
        int shownSoFar, countSoFar;
    };
    const Request requests[] = {
        {0, true, 1, 1},    {5, true, 1, 1},  // in the cool-down: dropped
        {6, false, 2, 1},                     // uncounted: shown, neither counted nor cooling down again
        {9.9, true, 2, 1},  // the cool-down counts from the first showing, not from its closing
        {10.1, true, 3, 2}, {11, true, 3, 2},
    };
    double now = 0;
    int shown = 0;
    for (const Request& r : requests) {
        SCOPED_TRACE(r.at);
        h.advance(r.at - now);
        now = r.at;
        presenter()->showInterstitial(r.counted);
        if (interstitials() > 0) {
            EXPECT_EQ(panels<ADChaYeView>().back()->getLocalZOrder(), 100);
        }
        shown += closeInterstitials();  // the child closes each at once
        EXPECT_EQ(shown, r.shownSoFar);
        EXPECT_EQ(presenter()->getInterstitialCount(), r.countSoFar);
    }
}

TEST_F(HouseAdvertPacing, FromTheEleventhTheNetworkInterstitialTakesOver) {
    EXPECT_EQ(showTen(), 10);
    EXPECT_TRUE(presenter()->getInterstitialMax());
    EXPECT_EQ(h.javaCallCount("showAdmobInterstitial"), 0);

    // A network interstitial is ready: it is shown instead.
    game::SDKManager::getInstance()->onInterstialSuccess();
    presenter()->showInterstitial(true);
    h.advance(0.5);
    EXPECT_EQ(h.javaCallCount("showAdmobInterstitial"), 1);
    EXPECT_EQ(interstitials(), 0);
    // None ready: an uncounted house one comes 0.3 s later, whatever the cool-down; of two
    // asked at once the second finds the first up and is dropped.
    presenter()->showInterstitial(true);
    presenter()->showInterstitial(true);
    h.advance(0.35);
    EXPECT_EQ(interstitials(), 1);
    EXPECT_EQ(presenter()->getInterstitialCount(), 10);
}

TEST_F(HouseAdvertPacing, ScenesFourSixAndEightPreloadOnlyAfterTenHouseInterstitials) {
    auto preloadsOn = [&](game::CURRENTSCENE scene) {
        const int before = h.javaCallCount("addAdmobInterstitial");
        game::ScreenManager::getInstance()->changeScene(scene, false);
        return h.javaCallCount("addAdmobInterstitial") - before;
    };
    for (game::CURRENTSCENE scene : {game::SCENE_ZHILIAO, game::SCENE_TIAOZHAN, game::SCENE_ZHUANGBAN})
        EXPECT_EQ(preloadsOn(scene), 0) << scene;
    for (game::CURRENTSCENE scene : {game::SCENE_JINGONG, game::SCENE_HUAZHUANG})
        EXPECT_EQ(preloadsOn(scene), 1) << scene;
    h.advance(0.5);  // the scenes' own interstitials come up; the child closes them
    closeInterstitials();
    h.advance(10.5);
    while (!presenter()->getInterstitialMax()) showTen();
    for (game::CURRENTSCENE scene : {game::SCENE_ZHILIAO, game::SCENE_TIAOZHAN, game::SCENE_ZHUANGBAN})
        EXPECT_EQ(preloadsOn(scene), 1) << scene;
}

TEST_F(HouseAdvertPacing, MoreAppsFormShowsItsButtonAndIsNeverCounted) {
    presenter()->showInterstitial(true);
    ASSERT_EQ(interstitials(), 1);
    EXPECT_FALSE(at(panels<ADChaYeView>()[0]->getUINode(), "zhuti/moreapp")->isVisible())
        << "the counted form has none";
    closeInterstitials();
    for (int i = 0; i < 2; ++i) {
        presenter()->showInterstitialMoreApp();
        const auto shown = panels<ADChaYeView>();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(at(shown[0]->getUINode(), "zhuti/moreapp")->isVisible());
        closeInterstitials();
    }
    EXPECT_EQ(presenter()->getInterstitialCount(), 1);

    presenter()->showInterstitialMoreApp();
    h.advance(0.5);
    tapOn(panels<ADChaYeView>()[0], "zhuti/moreapp/en");
    EXPECT_EQ(h.javaCallCount("onMore"), 1);
    EXPECT_EQ(panels<ADChaYeView>().size(), 1u) << "the more-games page leaves the panel up";
}

TEST_F(HouseAdvertPacing, ThePanelsGoOnTheRootSceneAtTheirZOrders) {
    presenter()->showBanner();
    ASSERT_EQ(panels<game::ADBannerView>().size(), 1u);
    EXPECT_EQ(panels<game::ADBannerView>()[0]->getName(), "ad_banner");
    EXPECT_EQ(panels<game::ADBannerView>()[0]->getLocalZOrder(), 100);
    presenter()->showInterstitialCeBian();
    presenter()->showRewardVideos();
    ASSERT_EQ(panels<game::ADRewardVideoView>().size(), 1u);
    EXPECT_EQ(panels<game::ADRewardVideoView>()[0]->getLocalZOrder(), 100);
    ASSERT_EQ(panels<game::ADChaYeCeBianView>().size(), 1u);
    EXPECT_EQ(panels<game::ADChaYeCeBianView>()[0]->getLocalZOrder(), 99);
    EXPECT_EQ(presenter()->getInterstitialCount(), 0);
}

TEST_F(HouseAdvertPacing, BackKeyOpensOneExitPanelAtATime) {
    h.back();
    h.back();
    auto exits = panels<game::ADChaYeTuiChuView>();
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_EQ(exits[0]->getName(), "tuichu");
    EXPECT_EQ(exits[0]->getLocalZOrder(), 102);

    h.advance(0.5);
    tapOn(exits[0], "zhuti/close");
    EXPECT_EQ(panels<game::ADChaYeTuiChuView>().size(), 1u) << "it slides out first";
    h.advance(0.35);
    EXPECT_TRUE(panels<game::ADChaYeTuiChuView>().empty());
    EXPECT_FALSE(eng::Engine::getInstance().isEnding()) << "close only removes the panel";
    // Once the first panel has left the scene the back key works again, so the one-at-a-time rule
    // lasts no longer than the panel.
    h.back();
    EXPECT_EQ(panels<game::ADChaYeTuiChuView>().size(), 1u);
}

}  // namespace
