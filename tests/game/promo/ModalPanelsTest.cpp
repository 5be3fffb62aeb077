// One modal advertising panel in charge at a time (QzSDKManager, SUIADView): a panel is up, a
// second one is asked for by a tap, a timer or a scene build; afterwards the panel on top is the
// one that takes the touch, a tap on its dimmed lower part reaches nothing, and its close
// closes it, down to the last, after which the banner comes back only if it is still wanted.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "game/frame/MainLayer.h"
#include "game/frame/SUIADView.h"
#include "game/frame/ScreenManager.h"
#include "game/promo/ADBannerView.h"
#include "game/promo/ADChaYeTuiChuView.h"
#include "game/promo/ADChaYeView.h"
#include "game/promo/ADRewardVideoView.h"
#include "game/promo/QzSDKManager.h"
#include "game/promo/SDKManager.h"
#include "tests/game/promo/HouseAdvertFixture.h"

namespace {

using game::QzSDKManager;
using game::ScreenManager;

class ModalPanels : public adtest::HouseAdvertTest {
  public:
    ModalPanels() {
        adtest::feedInterstitial(3, 3);
        adtest::feedBanner();
        adtest::feedRewardVideo();
    }
    // What an advertising panel on the root scene is.
    static std::string kind(eng::Node* node) {
        if (dynamic_cast<game::ADChaYeTuiChuView*>(node) != nullptr) return "exit";
        if (auto* panel = dynamic_cast<game::ADChaYeView*>(node)) {
            eng::Node* moreApp = eng::findNodeByPath(panel->getUINode(), "zhuti/moreapp");
            return moreApp != nullptr && moreApp->isVisible() ? "moreapps" : "interstitial";
        }
        if (dynamic_cast<game::ADRewardVideoView*>(node) != nullptr) return "reward";
        if (dynamic_cast<game::ADBannerView*>(node) != nullptr) return node->isVisible() ? "banner" : "";
        return "";
    }
    // The advertising panels on the root scene, bottom first.
    std::vector<std::string> up() {
        std::vector<std::string> kinds;
        for (eng::Node* child : h.scene()->getChildren())
            if (std::string k = kind(child); !k.empty()) kinds.push_back(k);
        return kinds;
    }
    game::SUIADView* top() {
        game::SUIADView* last = nullptr;
        for (eng::Node* child : h.scene()->getChildren())
            if (auto* panel = dynamic_cast<game::SUIADView*>(child); panel != nullptr && !kind(child).empty())
                last = panel;
        return last;
    }
    // A scene built as the scene manager builds it, and a fresh floor over its view.
    void build(game::CURRENTSCENE scene) {
        ScreenManager::getInstance()->changeScene(scene, false);
        floor = eng::create<test::ClaimingView>();
        game::MainLayer::getInstance()->addChild(floor, 100);
    }
    // The map, with its house banner, and the bar's promotion button come in.
    void onTheMap() {
        build(game::SCENE_MAP);
        h.advance(2.0);
    }
    void tapMoreGames() { ASSERT_TRUE(h.tapNode("**/app_btn")); }
    void back() { h.back(); }
};

// Panel A is up, panel B is asked for.
struct Case {
    const char* id;    // the test's name
    const char* name;  // what happens
    std::function<void(ModalPanels&)> first, then;
    std::vector<std::string> upAfter;  // the advertising panels then, bottom first
    int counted;                       // counted house interstitials
    bool bannerAtTheEnd;               // once the last panel has closed
};
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.id;
}

game::SDKManager* sdk() {
    return game::SDKManager::getInstance();
}
QzSDKManager* presenter() {
    return QzSDKManager::getInstance();
}

const Case kCases[] = {
    {"BackKeyWhileTheTreatmentLoads",
     "the back key while the treatment loads: its interstitial is dropped, its banner waits",
     [](ModalPanels& t) { t.back(); },
     [](ModalPanels& t) { t.build(game::SCENE_ZHILIAO); },
     {"exit"},
     0,
     true},
    {"BackKeyWhileTheMapLoads",
     "the back key while the map loads: its banner waits",
     [](ModalPanels& t) { t.back(); },
     [](ModalPanels& t) { t.build(game::SCENE_MAP); },
     {"exit"},
     0,
     true},
    {"BackKeyOverTheBanner",
     "the banner up on the map, then the back key",
     [](ModalPanels& t) { t.onTheMap(); },
     [](ModalPanels& t) { t.back(); },
     {"exit"},
     0,
     true},
    {"MoreGamesBeforeASceneChange",
     "the bar's more-games button, then the scene change into the treatment",
     [](ModalPanels& t) {
         t.onTheMap();
         t.tapMoreGames();
     },
     [](ModalPanels& t) { t.build(game::SCENE_ZHILIAO); },
     {"moreapps"},
     0,
     true},
    {"BackKeyOverTheStagesInterstitial",
     "the stage's interstitial up, then the back key: the exit panel over it",
     [](ModalPanels& t) { t.build(game::SCENE_TIAOZHAN); },
     [](ModalPanels& t) { t.back(); },
     {"interstitial", "exit"},
     1,
     true},
    {"BackKeyOverAMoreAppsPageOfTheLastScene",
     "the more-apps page up across a change to the title, then the back key",
     [](ModalPanels& t) {
         t.onTheMap();
         t.tapMoreGames();
         t.build(game::SCENE_HOME);
     },
     [](ModalPanels& t) { t.back(); },
     {"moreapps", "exit"},
     0,
     false},
    {"NetworkInterstitialOverTheRewardPanel",
     "the reward panel up, then a stage's network interstitial, ready",
     [](ModalPanels& t) {
         t.onTheMap();
         presenter()->showRewardVideos();
     },
     [](ModalPanels&) {
         sdk()->onInterstialSuccess();
         sdk()->showAmobInterstial();
     },
     {"reward"},
     0,
     true},
    {"EverythingElseOverTheExitPanel",
     "the exit panel up, then a level's interstitials, the more-apps page and the reward panel",
     [](ModalPanels& t) { t.back(); },
     [](ModalPanels&) {
         sdk()->showQzInterstial(true);
         sdk()->showAmobInterstial();  // none ready: an uncounted house one 0.3 s later
         presenter()->showInterstitialMoreApp();
         EXPECT_FALSE(presenter()->showRewardVideos());
     },
     {"exit"},
     0,
     false},
};

class ModalPanelsTable : public ModalPanels, public ::testing::WithParamInterface<Case> {};

TEST_P(ModalPanelsTable, TheTopPanelTakesTheTouchAndNoOtherOpensOverOrUnderIt) {
    const Case& c = GetParam();
    SCOPED_TRACE(c.name);
    c.first(*this);
    h.advance(0.5);
    c.then(*this);
    h.advance(0.5);
    ASSERT_EQ(up(), c.upAfter);
    EXPECT_EQ(presenter()->getInterstitialCount(), c.counted);

    std::vector<std::string> left = c.upAfter;
    while (!left.empty()) {
        SCOPED_TRACE(left.back());
        h.advance(3.1);  // the reward panel's countdown
        const int opens = opened(), reached = floor->began;
        h.tap({540, 40});  // the top panel's dimmed lower part, where the banner stands
        EXPECT_EQ(opened(), opens);
        EXPECT_EQ(floor->began, reached);
        ASSERT_EQ(up(), left);

        tapOn(top(), "zhuti/close");
        h.advance(0.35);
        left.pop_back();
        if (!left.empty()) ASSERT_EQ(up(), left) << "the close took the top panel away";
    }
    EXPECT_EQ(up(), c.bannerAtTheEnd ? std::vector<std::string>{"banner"} : std::vector<std::string>{});
    EXPECT_EQ(h.javaCallCount("showAdmobInterstitial"), 0);
}

INSTANTIATE_TEST_SUITE_P(APanelUpAnotherAskedFor, ModalPanelsTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.id);
                         });

}  // namespace
