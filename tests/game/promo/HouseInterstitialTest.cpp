// ADChaYeView, ADChaYeTuiChuView and ADChaYeCeBianView (house interstitial panels): paging with
// arrows and dots, waiting for the advert, the icon strip on tall windows, the labels of the
// language, the taps on the advert, the banner around the panel, the exit panel's quit and the
// side panel's pass-through.

#include <gtest/gtest.h>

#include "engine/events/Touch.h"
#include "game/frame/LanguageManager.h"
#include "game/promo/ADChaYeCeBianView.h"
#include "game/promo/ADChaYeTuiChuView.h"
#include "game/promo/ADChaYeView.h"
#include "game/promo/QzSDKManager.h"
#include "game/promo/SDKManager.h"
#include "tests/game/promo/HouseAdvertFixture.h"

namespace {

using adtest::panels;
using game::ADChaYeView;
using game::QzSDKManager;

// Helpers for looking into one panel. The picture slots are children of a single container that
// slides sideways as a whole, so the container's x tells which page is in front.
class HouseInterstitial : public adtest::HouseAdvertTest {
  protected:
    // A counted house interstitial, settled after its entrance.
    ADChaYeView* open() {
        // A counted request is dropped within ten seconds of the last counted one shown, so a test
        // that opens a second panel has to advance past that first, or it gets nullptr from here.
        QzSDKManager::getInstance()->showInterstitial(true);
        h.advance(0.4);
        auto shown = panels<ADChaYeView>();
        return shown.empty() ? nullptr : shown.back();
    }
    eng::Node* ui(ADChaYeView* panel, const std::string& path) { return at(panel->getUINode(), path); }
    eng::Node* slots(ADChaYeView* panel) { return ui(panel, "zhuti/chatu/icon/ad/ad"); }
    // The dot shown in each row: {tag of the one "ye1" dot hidden, tag of the "ye2" dot shown}.
    std::pair<int, int> dots(ADChaYeView* panel) {
        // Row ye1 shows the dots of the other pages and row ye2 the dot of the current one, so
        // page 2 gives {2, 2}. A 0 is left where no dot qualifies, and with several the last one
        // wins.
        int hidden = 0, current = 0;
        for (eng::Node* dot : ui(panel, "zhuti/ye1")->getChildren())
            if (!dot->isVisible()) hidden = dot->getTag();
        for (eng::Node* dot : ui(panel, "zhuti/ye2")->getChildren())
            if (dot->isVisible()) current = dot->getTag();
        return {hidden, current};
    }
};

TEST_F(HouseInterstitial, PagesThroughTheAdvertsPicturesWithArrowsAndDots) {
    // Two portraits and one landscape make two pages: this panel takes the portraits alone.
    adtest::feedInterstitial(2, 1);
    ADChaYeView* panel = open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getPageCount(), 2);
    // With two pages both rows shift by 14.5 and the third dot is faded to opacity 0. In ye1 it
    // keeps its visible flag, so dots() still finds the current page's dot as the hidden one.
    for (const char* row : {"zhuti/ye1", "zhuti/ye2"}) {
        EXPECT_FLOAT_EQ(ui(panel, row)->getPositionX(), 14.5f) << row;
        EXPECT_EQ(ui(panel, row)->getChildren()[2]->getOpacity(), 0) << row;
    }
    EXPECT_FALSE(slots(panel)->getChildren()[2]->isVisible()) << "no third picture";
    EXPECT_EQ(dots(panel), std::make_pair(1, 1));

    const float step = slots(panel)->getChildren()[1]->getPositionX();
    struct Tap {
        const char* arrow;
        int page;
    };
    // From page 1, right goes to 2, right again wraps to 1, left wraps to 2 and left returns to 1.
    // The container then rests at step * (1 - page): -step on page 2, 0 on page 1.
    for (const Tap& tap :
         {Tap{"zhuti/you", 2}, Tap{"zhuti/you", 1}, Tap{"zhuti/zuo", 2}, Tap{"zhuti/zuo", 1}}) {
        SCOPED_TRACE(tap.arrow);
        tapOn(panel, tap.arrow);
        h.advance(0.25);
        EXPECT_EQ(panel->getPage(), tap.page);
        EXPECT_EQ(dots(panel), std::make_pair(tap.page, tap.page));
        EXPECT_FLOAT_EQ(slots(panel)->getPositionX(), step * (1 - tap.page));
    }
    EXPECT_FLOAT_EQ(ui(panel, "zhuti/you")->getScaleX(), -1.f) << "the right arrow rests mirrored";

    // A touch that begins on an arrow pages wherever it ends.
    h.down(h.nodeCentre(ui(panel, "zhuti/you")));
    h.move({10, 10});
    h.up({10, 10});
    // No time has been advanced since the touch, so the page number changes at once and does not
    // wait for the slide.
    EXPECT_EQ(panel->getPage(), 2);
    EXPECT_EQ(opened(), 0);
}

TEST_F(HouseInterstitial, OnePictureHidesArrowsAndDotsThreeChangeNothing) {
    struct Case {
        int pictures;
        bool paging;
    };
    for (const Case& c : {Case{1, false}, Case{3, true}}) {
        SCOPED_TRACE(c.pictures);
        adtest::feedInterstitial(c.pictures, 0);
        ADChaYeView* panel = open();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getPageCount(), c.pictures);
        for (const char* node : {"zhuti/ye1", "zhuti/ye2", "zhuti/zuo", "zhuti/you"})
            EXPECT_EQ(ui(panel, node)->isVisible(), c.paging) << node;
        // The 14.5 shift belongs to two pages; one and three both leave the row at 0.
        EXPECT_FLOAT_EQ(ui(panel, "zhuti/ye1")->getPositionX(), 0.f);
        EXPECT_TRUE(ui(panel, "zhuti/wan")->isVisible());
        panel->removeFromParent();
        h.advance(10.5);  // past the cool-down
    }
}

TEST_F(HouseInterstitial, WaitsWithSpinnersUntilTheAdvertIsThere) {
    ADChaYeView* panel = open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getPageCount(), 3) << "three spinning slots until the fill lands";
    // A slot has the picture as its first child and the spinner inside its second; a running
    // action on the spinner shows that it is animated and not merely visible.
    for (eng::Node* slot : slots(panel)->getChildren()) {
        EXPECT_FALSE(slot->getChildren()[0]->isVisible());
        eng::Node* spinner = slot->getChildren()[1]->getChildren()[0];
        EXPECT_TRUE(spinner->isVisible());
        EXPECT_GT(spinner->getNumberOfRunningActions(), 0u);
    }
    tapOn(panel, "zhuti/you");
    EXPECT_EQ(panel->getPage(), 2) << "it pages through the spinners";
    h.advance(0.25);
    tapOn(panel, "zhuti/you");
    EXPECT_EQ(panel->getPage(), 3);

    adtest::feedInterstitial(2, 0);
    // The open panel takes the advert in by itself as time passes; nothing here tells it that the
    // feed has been filled.
    h.advance(0.55);
    EXPECT_EQ(panel->getPageCount(), 2);
    EXPECT_TRUE(slots(panel)->getChildren()[0]->getChildren()[0]->isVisible()) << "the first picture is in";
    // The icon strip is hidden on a 1080 x 1920 window, so the second half is what holds here; the
    // icon matters only where the strip shows.
    EXPECT_TRUE(ui(panel, "zhuti/tubiao/ad")->isVisible() || !ui(panel, "zhuti/tubiao")->isVisible());
    // The count fell below the page: the page stays until the next arrow, which wraps.
    EXPECT_EQ(panel->getPage(), 3);
    EXPECT_EQ(dots(panel), std::make_pair(3, 3));
    // Going on from 3 with a count of 2 has to land on 1, so the wrap must catch a page above the
    // count as well as one equal to it.
    tapOn(panel, "zhuti/you");
    EXPECT_EQ(panel->getPage(), 1);
    EXPECT_EQ(dots(panel), std::make_pair(1, 1));
}

TEST(HouseInterstitialWindow, IconStripShowsOnlyOnTallWindows) {
    struct Case {
        eng::Size window;
        bool strip;
    };
    for (const Case& c : {Case{{1080, 2340}, true}, Case{{535, 1000}, true}, Case{{1080, 1920}, false},
                          Case{{1536, 2048}, false}}) {
        SCOPED_TRACE(std::to_string(c.window.width) + "x" + std::to_string(c.window.height));
        test::GameHarness h(c.window);
        h.launch();
        QzSDKManager::getInstance()->showInterstitial(true);
        auto shown = panels<ADChaYeView>();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(eng::findNodeByPath(shown[0]->getUINode(), "zhuti/tubiao")->isVisible(), c.strip);
    }
}

TEST_F(HouseInterstitial, LabelsAndTheirHitAreasFollowTheLanguage) {
    adtest::feedInterstitial(1, 0);
    struct Case {
        game::LANGUAGE_TYPE language;
        const char* shown;
        const char* hidden;
    };
    for (const Case& c :
         {Case{game::LANGUAGE_CHINESE, "cn", "en"}, Case{game::LANGUAGE_ENGLISH, "en", "cn"}}) {
        SCOPED_TRACE(c.shown);
        game::LanguageManager::getInstance()->setCurrentLanguage(c.language);
        // The more-apps form is the one that shows zhuti/moreapp, and it is not held to the
        // cool-down, so the second pass can follow at once.
        QzSDKManager::getInstance()->showInterstitialMoreApp();
        h.advance(0.4);
        ADChaYeView* panel = panels<ADChaYeView>().back();
        for (const std::string button : {"zhuti/wan/", "zhuti/moreapp/"}) {
            EXPECT_TRUE(ui(panel, button + c.shown)->isVisible()) << button;
            EXPECT_FALSE(ui(panel, button + c.hidden)->isVisible()) << button;
        }
        const int before = opened();
        tapOn(panel, std::string("zhuti/wan/") + c.shown);
        EXPECT_EQ(opened(), before + 1);
        panel->removeFromParent();
    }
}

TEST_F(HouseInterstitial, TapsOnTheAdvertOpenItAndEveryTouchIsSwallowed) {
    adtest::feedInterstitial(1, 0);
    ADChaYeView* panel = open();
    ASSERT_NE(panel, nullptr);
    h.tap({5, 5});
    EXPECT_EQ(floor->began, 0) << "modal: a touch on no button still goes nowhere else";
    EXPECT_EQ(opened(), 0);

    const int doudou = static_cast<int>(h.soundsPlayed().size());
    for (const char* where : {"zhuti/chatu/kuang", "zhuti/wan/en"}) tapOn(panel, where);
    EXPECT_EQ(opened(), 2);
    const auto calls = eng::Journal::getInstance().find("java", "method", "onOpenOther");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().get("arg0"), adtest::kIosId);
    EXPECT_EQ(static_cast<int>(h.soundsPlayed().size()), doudou + 2) << "doudou.mp3 on every tap";
    EXPECT_EQ(panels<ADChaYeView>().size(), 1u) << "the panel stays";

    tapOn(panel, "zhuti/close");
    // Sent without advancing time, while the closing panel is still on the scene: it must ignore
    // the tap although the picture is still there to be hit.
    tapOn(panel, "zhuti/chatu/kuang");
    EXPECT_EQ(opened(), 2) << "no touches once closing";
    h.advance(0.35);
    EXPECT_TRUE(panels<ADChaYeView>().empty());
}

// The panel notes the banner's state as it opens, and closing brings that state back: if it was
// shown, the banner node returns and the main layer goes from 0 to 115; if it was hidden, neither
// changes.
TEST_F(HouseInterstitial, BannerIsHiddenWhileUpAndBackOnlyIfItWasWanted) {
    for (bool bannerShown : {true, false}) {
        SCOPED_TRACE(bannerShown);
        if (bannerShown)
            game::SDKManager::getInstance()->showBanner();
        else
            game::SDKManager::getInstance()->hideBanner(true);
        ADChaYeView* panel = open();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getBannerWasVisible(), bannerShown);
        EXPECT_FALSE(game::SDKManager::getInstance()->getBannerVisible());
        EXPECT_EQ(h.scene()->getChildByName("ad_banner"), nullptr);
        EXPECT_FLOAT_EQ(game::MainLayer::getInstance()->getPositionY(), 0.f);
        tapOn(panel, "zhuti/close");
        h.advance(0.35);
        EXPECT_EQ(game::SDKManager::getInstance()->getBannerVisible(), bannerShown);
        EXPECT_EQ(h.scene()->getChildByName("ad_banner") != nullptr, bannerShown);
        EXPECT_FLOAT_EQ(game::MainLayer::getInstance()->getPositionY(), bannerShown ? 115.f : 0.f);
        // Lets the cool-down run out, or the second pass would get no panel.
        h.advance(10.5);
    }
}

TEST_F(HouseInterstitial, ExitPanelShowsLandscapePicturesAndItsQuitEndsTheGame) {
    // The reverse of the plain panel: of one portrait and two landscapes only the landscapes count
    // as pages.
    adtest::feedInterstitial(1, 2);
    h.back();
    h.advance(0.4);
    auto exits = panels<game::ADChaYeTuiChuView>();
    ASSERT_EQ(exits.size(), 1u);
    ADChaYeView* panel = exits[0];
    EXPECT_EQ(panel->getPageCount(), 2) << "the two landscape pictures";
    EXPECT_EQ(ui(panel, "bj")->getOpacity(), 200);
    // The exit layout has no icon strip at all, so this lookup gives nullptr instead of a hidden
    // node.
    EXPECT_EQ(ui(panel, "zhuti/tubiao"), nullptr);
    tapOn(panel, "zhuti/you");
    h.advance(0.25);
    EXPECT_FLOAT_EQ(slots(panel)->getPositionX(), -slots(panel)->getChildren()[1]->getPositionX());

    EXPECT_FALSE(eng::Engine::getInstance().isEnding());
    tapOn(panel, "zhuti/tuichu/en");
    // The tap itself sets the engine ending; no time is advanced in between, unlike the close
    // button, which needs its slide to finish.
    EXPECT_TRUE(eng::Engine::getInstance().isEnding());
}

// The side panel derives from the plain one but is not modal: a touch beside it goes through to
// the floor, while its own picture and close button still work. It also leaves the banner up, from
// before it opens until after it has closed.
TEST_F(HouseInterstitial, SidePanelLeavesOtherTouchesAndTheBannerAlone) {
    adtest::feedInterstitial(1, 0);
    game::SDKManager::getInstance()->showBanner();
    QzSDKManager::getInstance()->showInterstitialCeBian();
    h.advance(0.4);
    auto sides = panels<game::ADChaYeCeBianView>();
    ASSERT_EQ(sides.size(), 1u);
    ADChaYeView* panel = sides[0];
    EXPECT_TRUE(game::SDKManager::getInstance()->getBannerVisible());
    EXPECT_NE(h.scene()->getChildByName("ad_banner"), nullptr);

    h.tap({1000, 1000});
    EXPECT_EQ(floor->began, 1) << "a touch beside it reaches the game";
    tapOn(panel, "zhuti/chatu/kuang");
    EXPECT_EQ(opened(), 1);
    tapOn(panel, "zhuti/close");
    h.advance(0.35);
    EXPECT_TRUE(panels<game::ADChaYeCeBianView>().empty());
    EXPECT_NE(h.scene()->getChildByName("ad_banner"), nullptr);
}

}  // namespace
