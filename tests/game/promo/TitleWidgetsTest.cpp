/*
 * Runs the small widgets of the title screen (the more-games, rate-us and privacy buttons) and the
 * native loading screen in a launched game. The fixture first puts a view that claims touches on
 * the scene, and each widget is added above it. A count on that lower view means that a touch fell
 * through, and no count means that the widget took it. What a tap sets off is read from the Java
 * calls, the sounds played and the journal, and animations are checked by advancing the clock to
 * chosen moments.
 */
#include <gtest/gtest.h>

#include "engine/core/HostSettings.h"
#include "engine/core/Journal.h"

#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Scene.h"
#include "game/frame/BaseView.h"
#include "game/frame/LanguageManager.h"
#include "game/promo/ADChaYeView.h"
#include "game/promo/QzAppHomeView.h"
#include "game/promo/QzAppManager.h"
#include "game/promo/RateUsView.h"
#include "game/promo/LoadingNativeView.h"
#include "game/promo/YinSiZhengCeHengPingView.h"
#include "game/promo/YinSiZhengCeShuPingView.h"
#include "engine/nodes/Label.h"
#include "engine/widgets/ProgressBar.h"
#include "tests/support/ClaimingView.h"
#include "tests/support/GameHarness.h"

namespace {

using game::LANGUAGE_TYPE;
using game::LanguageManager;

// Claims every touch that reaches it: stands for the title view under the widgets.
using Below = test::ClaimingView;

class TitleWidgets : public ::testing::Test {
protected:
    TitleWidgets() {
        for (const char* method : {"onCommon", "onYinSiZhengCe"}) h.javaHas(method);
        h.launch();
        below = eng::create<Below>();
        // Added before any widget, so that touches reach it only after the widgets have passed
        // them on.
        h.scene()->addChild(below);
    }
    // The widget on top of the view below, as the title adds it.
    template <typename View>
    View* add() {
        auto* view = eng::create<View>();
        h.scene()->addChild(view);
        return view;
    }
    eng::Node* ui(game::BaseView* view, const std::string& path) { return h.find(view->getName() + path); }
    eng::Vec2 centreOf(eng::Node* node) { return h.nodeCentre(node); }
    // Counts the tap sound since the start of the test. It never goes down, so a tap that must be
    // silent is checked by the number staying as it was.
    int doudou() {
        int n = 0;
        for (const std::string& file : h.soundsPlayed()) n += file == "doudou.mp3";
        return n;
    }

    test::GameHarness h;
    Below* below = nullptr;
};

// Gives an empty name for a missing node or one that is not a sprite, so a wrong layout fails the
// comparison instead of crashing the test.
std::string pictureOf(eng::Node* node) {
    auto* sprite = dynamic_cast<eng::Sprite*>(node);
    return sprite != nullptr ? sprite->getFile() : "";
}

TEST_F(TitleWidgets, MoreGamesButtonPicksItsPictureByThePromotionLocale) {
    struct Case {
        const char* deviceLanguage;
        const char* picture;
    } cases[] = {
        {"zh-CN", "qzad/qzad_shuping/app_home1_z.png"},
        {"zh-Hant-TW", "qzad/qzad_shuping/app_home1.png"},  // zh-TW is not the Chinese picture
        {"fr", "qzad/qzad_shuping/app_home1.png"},
    };
    for (const Case& c : cases) {
        // The manager keeps the locale it has found. Without this the second case would still see
        // the answer of the first.
        game::QzAppManager::getInstance()->country.clear();
        // The answer has to be in place before the view is made, because the view picks its
        // picture while it is being set up.
        h.javaAnswers("getLanguage", c.deviceLanguage);
        auto* view = add<game::QzAppHomeView>();
        EXPECT_EQ(pictureOf(view->getUINode()->getChildByName("app_btn")), c.picture) << c.deviceLanguage;
        view->removeFromParent();
    }
}

TEST_F(TitleWidgets, MoreGamesButtonRisesWobblesAndTicks) {
    auto* view = add<game::QzAppHomeView>();
    eng::Node* button = view->getUINode()->getChildByName("app_btn");
    eng::Node* ticker = view->getUINode()->getChildByName("gundong");
    // Distances are in button heights: the button starts two heights below its resting place at y
    // = 90.
    const float h0 = button->getContentSize().height;
    EXPECT_FLOAT_EQ(view->getUINode()->getChildByName("app")->getScaleY(), 0.f);
    EXPECT_FLOAT_EQ(button->getPositionY(), 90 - 2 * h0);
    EXPECT_FLOAT_EQ(ticker->getChildren()[2]->getPositionY(), -2 * h0) << "the ticker rises with the button";

    // Returns the indexes of the visible pictures, so comparing with a list of one also proves
    // that no second picture shows.
    auto shown = [&] {
        std::vector<int> visible;
        for (size_t i = 0; i < ticker->getChildrenCount(); ++i)
            if (ticker->getChildren()[i]->isVisible()) visible.push_back(static_cast<int>(i));
        return visible;
    };
    // The second picture first, then round the four, 0.5 s each.
    for (int expected : {1, 2, 3, 0, 1}) {
        EXPECT_EQ(shown(), std::vector<int>{expected});
        h.advance(0.5);
    }
    h.advance(0.01);  // 2.51 s in: past the overshoot and the settle
    EXPECT_NEAR(button->getPositionY(), 90, 0.5);
    // Now 2.91 s in, 0.4 s after the button was found at rest height. The tolerance of a degree
    // allows for frame steps.
    h.advance(0.4);
    EXPECT_NEAR(button->getRotation(), 10, 1.0) << "a quarter wobble after settling";
}

// This button acts on the press, so sliding off before the release does not cancel it. The privacy
// button below works the other way round.
TEST_F(TitleWidgets, MoreGamesTapCountsWhereverTheFingerLifts) {
    auto* view = add<game::QzAppHomeView>();
    // The button is still rising for about the first 2.5 s, and its centre would be out of date by
    // the time of the tap.
    h.advance(3);
    eng::Vec2 on = centreOf(view->getUINode()->getChildByName("app_btn"));
    h.down(on);
    h.move({600, 600});
    h.up({600, 600});
    EXPECT_EQ(doudou(), 1);
    EXPECT_EQ(below->began, 0);
    // The tap opened the house interstitial's more-apps form, which takes every touch while up.
    auto* panel = dynamic_cast<game::ADChaYeView*>(h.scene()->getChildren().back());
    ASSERT_NE(panel, nullptr);
    // The panel takes every touch, so it has to go before the tap beside the button can reach the
    // view below.
    panel->removeFromParent();

    h.tap({600, 600});
    EXPECT_EQ(below->began, 1) << "a touch beside the button is left to the views below";
    EXPECT_EQ(doudou(), 1);
}

TEST_F(TitleWidgets, RateUsPictureFollowsTheLanguage) {
    struct Case {
        LANGUAGE_TYPE language;
        const char* picture;
    } cases[] = {
        {game::LANGUAGE_CHINESE, "rateus/pingjia_zhongwen.png"},
        {game::LANGUAGE_ENGLISH, "rateus/pingjia_yingwen.png"},
        {game::LANGUAGE_SPANISH, "rateus/pingjia.png"},  // the layout's own
    };
    // Chinese and English swap in their own picture. Spanish has none and leaves the sprite as the
    // layout set it.
    for (const Case& c : cases) {
        LanguageManager::getInstance()->setCurrentLanguage(c.language);
        auto* view = add<game::RateUsView>();
        EXPECT_EQ(pictureOf(view->getUINode()->getChildByName("common")), c.picture) << c.language;
        view->removeFromParent();
    }
}

TEST_F(TitleWidgets, EveryRateUsTapOpensTheRatingPageSilently) {
    // Port 9 on loopback: the reports are sent (and journaled); nobody answers them.
    eng::HostSettings::getInstance().set("server", "http://127.0.0.1:9");
    auto* view = add<game::RateUsView>();
    eng::Node* button = view->getUINode()->getChildByName("common");
    // The timeline may run on the button or on the root of the layout, so the actions of both are
    // added up.
    EXPECT_GT(button->getNumberOfRunningActions() + view->getUINode()->getNumberOfRunningActions(), 0u)
        << "the layout's timeline plays";
    h.tap(centreOf(button));
    // The second tap comes straight after the first: there is no lock-out, and each tap makes its
    // own Java call and its own report.
    h.tap(centreOf(button));
    EXPECT_EQ(h.javaCallCount("onCommon"), 2);
    size_t reports = 0;
    // Other requests may be in the journal as well, so only those to the rate-us address are
    // counted.
    for (const auto& e : eng::Journal::getInstance().find("http", "phase", "request"))
        if (e.get("url").find("/v1/api/commentClick") != std::string::npos) ++reports;
    EXPECT_EQ(reports, 2u) << "each tap sends the rate-us report";
    EXPECT_EQ(below->began, 0);
    EXPECT_TRUE(h.soundsPlayed().empty());

    h.tap({100, 600});
    EXPECT_EQ(below->began, 1);
    EXPECT_EQ(h.javaCallCount("onCommon"), 2);
}

TEST_F(TitleWidgets, PrivacyButtonShowsTheCurrentLanguageAndNeedsTheReleaseOnIt) {
    LanguageManager::getInstance()->setCurrentLanguage(game::LANGUAGE_SPANISH);
    auto* view = add<game::YinSiZhengCeShuPingView>();
    eng::Node* group = view->getUINode()->getChildByName("yinsizhengce");
    eng::Node* shown = nullptr;
    // The group holds one button for each language, told apart by tag, and 5 is the one for
    // Spanish. All the others must be hidden.
    for (eng::Node* button : group->getChildren()) {
        EXPECT_EQ(button->isVisible(), button->getTag() == 5) << button->getTag();
        if (button->isVisible()) shown = button;
    }
    ASSERT_NE(shown, nullptr);

    // Slid off before the release: nothing.
    h.down(centreOf(shown));
    // The press is claimed as soon as it lands on the button, but the page opens only if the
    // release is on it too. So there is no call and no sound, and still nothing for the view
    // below.
    h.move({384, 600});
    h.up({384, 600});
    EXPECT_EQ(h.javaCallCount("onYinSiZhengCe"), 0);
    EXPECT_EQ(doudou(), 0);
    EXPECT_EQ(below->began, 0) << "claimed all the same";

    h.tap(centreOf(shown));
    EXPECT_EQ(h.javaCallCount("onYinSiZhengCe"), 1);
    EXPECT_EQ(doudou(), 1);

    h.tap({centreOf(shown).x + 200, centreOf(shown).y});
    EXPECT_EQ(below->began, 1) << "a touch beside the button falls through";
}

// The landscape twin: the same buttons and taps in the bottom-right corner.
TEST_F(TitleWidgets, LandscapePrivacyButtonShowsTheCurrentLanguageInTheCorner) {
    LanguageManager::getInstance()->setCurrentLanguage(game::LANGUAGE_SPANISH);
    auto* view = add<game::YinSiZhengCeHengPingView>();
    eng::Node* shown = nullptr;
    for (eng::Node* button : view->getUINode()->getChildByName("yinsizhengce")->getChildren()) {
        EXPECT_EQ(button->isVisible(), button->getTag() == 5) << button->getTag();
        if (button->isVisible()) shown = button;
    }
    ASSERT_NE(shown, nullptr);
    // The screen is 768 wide, so the centre must lie to the right of 384.
    EXPECT_GT(centreOf(shown).x, 768 / 2) << "on the right";
    h.tap(centreOf(shown));
    EXPECT_EQ(h.javaCallCount("onYinSiZhengCe"), 1);
    EXPECT_EQ(doudou(), 1);
}

TEST_F(TitleWidgets, NativeLoadingScreenCountsToAHundredInFourSecondsAndTakesEveryTouch) {
    auto* loading = eng::create<game::LoadingNativeView>();
    h.scene()->addChild(loading);
    eng::Node* bar = h.find("**/bar");
    auto* label = dynamic_cast<eng::Label*>(h.find("**/jindu"));
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(static_cast<eng::ProgressBar*>(bar)->getPercent(), 0);
    EXPECT_EQ(label->getString(), "0%");
    h.advance(2.0);
    // The count runs evenly over four seconds, so two seconds give 50 %, within one for frame
    // steps. The next 2.1 s bring it to 4.1 s, just past the end.
    EXPECT_NEAR(static_cast<eng::ProgressBar*>(bar)->getPercent(), 50, 1);
    h.advance(2.1);
    EXPECT_EQ(static_cast<eng::ProgressBar*>(bar)->getPercent(), 100);
    EXPECT_EQ(label->getString(), "100%");
    // The screen does not remove itself at 100 %, so whoever added it has to take it down.
    EXPECT_EQ(loading->getParent(), h.scene()) << "it stays when full";
    h.tap({100, 600});
    EXPECT_EQ(below->began, 0) << "every touch is its own";

    // Entering again builds it again: one bar, from 0 %, and still every touch.
    eng::RefGuard keep(loading);
    loading->removeFromParent();
    h.scene()->addChild(loading);
    // Four children here would mean that the first build was still there under the second.
    ASSERT_EQ(loading->getChildrenCount(), 2u) << "the background and the bar, once";
    // Entering again makes new nodes, so the bar and label found before must not be used any more
    // and are looked up again.
    bar = h.find("**/bar");
    label = dynamic_cast<eng::Label*>(h.find("**/jindu"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(static_cast<eng::ProgressBar*>(bar)->getPercent(), 0);
    EXPECT_EQ(label->getString(), "0%");
    h.advance(4.1);
    EXPECT_EQ(label->getString(), "100%");
    h.tap({100, 600});
    EXPECT_EQ(below->began, 0);
}

}  // namespace
