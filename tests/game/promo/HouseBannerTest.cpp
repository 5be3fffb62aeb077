// ADBannerView and ADRewardVideoView (house banner and house reward-video panel): the banner's
// slide, picture, tap and close with its 20 s return and the main layer's offset; the reward
// panel's countdown, its one reward, its picture tap and the banner around it.

#include <gtest/gtest.h>

#include "engine/nodes/Label.h"
#include "game/frame/ScreenManager.h"
#include "game/promo/ADBannerView.h"
#include "game/promo/ADRewardVideoView.h"
#include "game/promo/QzSDKManager.h"
#include "game/promo/SDKManager.h"
#include "tests/game/promo/HouseAdvertFixture.h"

namespace {

using adtest::panels;
using game::ADBannerView;
using game::ADRewardVideoView;

// A banner is brought up through SDKManager or by a scene change, time is stepped past its slide,
// and the tests then compare three things that must move together: the banner on the root scene,
// the main layer's offset and the manager's visible flag. The reward panel takes the banner down
// when it opens and puts it back on closing if there was one. Because a banner can be replaced by
// a new object, the tests look it up again through banner() after each change.
class HouseBanner : public adtest::HouseAdvertTest {
  protected:
    ADBannerView* banner() {
        // Two banners at once also give null, so a non-null result proves that there is exactly
        // one.
        auto shown = panels<ADBannerView>();
        return shown.size() == 1 ? shown[0] : nullptr;
    }
    float mainLayerY() { return game::MainLayer::getInstance()->getPositionY(); }
    bool backdropShown() { return h.scene()->getChildByName("banner_bg")->isVisible(); }
    // Music volume changes the host saw.
    size_t volumeChanges() { return eng::Journal::getInstance().find("music", "op", "volume").size(); }
};

TEST_F(HouseBanner, SlidesUpShowsTheAdvertAndOpensItOnATap) {
    adtest::feedBanner();
    game::SDKManager::getInstance()->showBanner();
    ADBannerView* view = banner();
    ASSERT_NE(view, nullptr);
    eng::Node* body = at(view->getUINode(), "zhuti");
    // The strip's first child is a slot, and the slot's first child is its picture.
    eng::Node* picture = at(body, "icon/ad/ad")->getChildren()[0]->getChildren()[0];
    // That makes 141, so the body starts at 50 - 141 = -91 and climbs to 50.
    const float rise = 1.5f * 100 * 0.94f;  // 1.5 heights of the slot picture, 100 high at scale 0.94
    const float home = 50;                  // the body's place in the layout
    EXPECT_FLOAT_EQ(body->getPositionY(), home - rise);
    h.advance(0.35);
    EXPECT_FLOAT_EQ(body->getPositionY(), home);
    EXPECT_TRUE(picture->isVisible());
    EXPECT_FLOAT_EQ(mainLayerY(), 115.f);

    tapOn(view, "zhuti/kuang");
    EXPECT_EQ(opened(), 1);
    h.tap({540, 1500});
    // The count runs from the start of the test, so 1 also proves that the earlier tap on the
    // banner did not fall through to the game.
    EXPECT_EQ(floor->began, 1) << "a touch beside the banner reaches the game";
}

TEST_F(HouseBanner, ClosedBannerComesBackTwentySecondsLater) {
    game::ScreenManager::getInstance()->changeScene(game::SCENE_MAP, false);
    h.advance(0.5);
    ADBannerView* first = banner();
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(mainLayerY(), 115.f);

    tapOn(first, "zhuti/close");
    h.advance(0.35);
    EXPECT_EQ(banner(), first) << "the closed banner stays on the scene, hidden";
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(backdropShown());
    EXPECT_FLOAT_EQ(mainLayerY(), 0.f);
    EXPECT_FALSE(game::SDKManager::getInstance()->getBannerVisible());

    // This point is at least 20.15 s after the tap and the old banner is still there, so the 20 s
    // run from the end of the slide-out, not from the tap. The next 0.3 s pass the mark.
    h.advance(19.8);
    EXPECT_EQ(banner(), first);
    h.advance(0.3);
    ASSERT_NE(banner(), nullptr);
    EXPECT_NE(banner(), first) << "a fresh banner";
    EXPECT_TRUE(banner()->isVisible());
    EXPECT_TRUE(backdropShown());
    EXPECT_FLOAT_EQ(mainLayerY(), 115.f);
}

TEST_F(HouseBanner, SceneChangeTakesAClosedBannerAndItsReturn) {
    game::ScreenManager::getInstance()->changeScene(game::SCENE_MAP, false);
    h.advance(0.5);
    tapOn(banner(), "zhuti/close");
    // The scene changes with about 15 s of the wait left, so the 20 s stepped below would cover
    // the old banner's return if it were still pending.
    h.advance(5);
    game::ScreenManager::getInstance()->changeScene(game::SCENE_TROPHY, false);
    ADBannerView* fresh = banner();
    ASSERT_NE(fresh, nullptr) << "the new scene's own banner";
    const int shows = h.javaCallCount("showBanner");
    h.advance(20);
    EXPECT_EQ(banner(), fresh);
    EXPECT_EQ(h.javaCallCount("showBanner"), shows) << "the old return went with the old banner";
}

TEST_F(HouseBanner, RewardPanelCountsDownThenRewardsOnce) {
    adtest::feedRewardVideo();
    game::SDKManager::getInstance()->showBanner();
    game::QzSDKManager::getInstance()->showRewardVideos();
    auto shown = panels<ADRewardVideoView>();
    ASSERT_EQ(shown.size(), 1u);
    ADRewardVideoView* panel = shown[0];
    EXPECT_TRUE(panel->getBannerWasVisible());
    EXPECT_EQ(banner(), nullptr) << "the banner goes while the panel is up";
    eng::Node* close = at(panel->getUINode(), "zhuti/close");
    auto* label = static_cast<eng::Label*>(close->getChildByName("text"));

    // Each pass reads the number, tries a tap that must be refused, then lets one second go by.
    // After three passes the countdown is over.
    for (const char* text : {"3", "2", "1"}) {
        EXPECT_EQ(label->getString(), text);
        EXPECT_TRUE(close->getChildren()[0]->isVisible());
        h.tap(h.nodeCentre(close));
        EXPECT_EQ(panels<ADRewardVideoView>().size(), 1u) << "close is not taken yet";
        h.advance(1.0);
    }
    EXPECT_FALSE(close->getChildren()[0]->isVisible()) << "countdown over";
    EXPECT_FALSE(close->getChildren()[1]->isVisible());
    EXPECT_EQ(floor->began, 0) << "modal";

    tapOn(panel, "zhuti/chatu/kuang");
    EXPECT_EQ(opened(), 1);
    EXPECT_EQ(panels<ADRewardVideoView>().size(), 1u) << "the picture opens the advert, the panel stays";

    // The volume change stands for the reward here. It is read just before closing, so that
    // earlier changes by the panel do not count.
    const size_t volumes = volumeChanges();
    h.tap(h.nodeCentre(close));
    // One frame lets the first tap take effect while the panel is still sliding out, so the second
    // tap meets a panel that is closing.
    h.step();
    h.tap(h.nodeCentre(close));
    EXPECT_EQ(volumeChanges(), volumes + 1) << "one reward: the music back once";
    h.advance(0.35);
    EXPECT_TRUE(panels<ADRewardVideoView>().empty());
    EXPECT_NE(banner(), nullptr) << "the banner was shown before, so it is back";
    EXPECT_FLOAT_EQ(mainLayerY(), 115.f);
}

TEST_F(HouseBanner, RewardPanelOpenedWithoutABannerLeavesNone) {
    game::QzSDKManager::getInstance()->showRewardVideos();
    ADRewardVideoView* panel = panels<ADRewardVideoView>()[0];
    // Just past the three-second countdown, when close starts to be taken.
    h.advance(3.1);
    tapOn(panel, "zhuti/close");
    h.advance(0.35);
    EXPECT_TRUE(panels<ADRewardVideoView>().empty());
    EXPECT_EQ(banner(), nullptr);
    // banner() is also null for two banners, so the manager's flag is checked as well.
    EXPECT_FALSE(game::SDKManager::getInstance()->getBannerVisible());
}

}  // namespace
