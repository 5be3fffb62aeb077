// Scene changes seen from outside: what the layers hold and what reaches the host, frame by
// frame around the curtain's timetable; each scene's advertising calls; a change during a
// running curtain; a change without the curtain; the splash.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Create.h"
#include "engine/core/Engine.h"
#include "engine/core/Journal.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Scene.h"
#include "game/frame/BaseView.h"
#include "game/frame/DataManager.h"
#include "game/frame/EffectLayer.h"
#include "game/frame/HomeView.h"
#include "game/frame/LanguageManager.h"
#include "game/frame/LoadingView.h"
#include "game/frame/LogoView.h"
#include "game/frame/MainLayer.h"
#include "game/frame/MapView.h"
#include "game/frame/ScreenManager.h"
#include "game/frame/SoundManager.h"
#include "game/frame/SUIManager.h"
#include "game/frame/TrophyManager.h"
#include "game/frame/TrophyOpenView.h"
#include "game/frame/TrophyView.h"
#include "game/frame/UiLayer.h"
#include "game/promo/QzAppManager.h"
#include "game/promo/QzYinSiManager.h"
#include "game/promo/SDKManager.h"
#include "game/stages/beauty/HuaZhuangView.h"
#include "game/stages/beauty/ZhanShiView.h"
#include "game/stages/beauty/ZhuangBanView.h"
#include "game/stages/care/JinGongView.h"
#include "game/stages/care/ZhiLiaoView.h"
#include "game/stages/challenge/TiaoZhanView.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ClaimingView.h"

namespace {

using namespace game;
using eng::Journal;
// One step of the game clock. Timed checks look one frame before and one frame after a moment, as
// an action can only take effect on a frame.
constexpr double kFrame = test::Harness::kFrame;

// The class of a scene view, "-" for none.
std::string viewName(eng::Node* view) {
    // The names go into the strings the tests compare, so a view of a class not listed here shows
    // as "other" and fails the comparison instead of passing unnoticed.
    if (view == nullptr) return "-";
    if (dynamic_cast<LogoView*>(view)) return "LogoView";
    if (dynamic_cast<HomeView*>(view)) return "HomeView";
    if (dynamic_cast<MapView*>(view)) return "MapView";
    if (dynamic_cast<ZhiLiaoView*>(view)) return "ZhiLiaoView";
    if (dynamic_cast<JinGongView*>(view)) return "JinGongView";
    if (dynamic_cast<TiaoZhanView*>(view)) return "TiaoZhanView";
    if (dynamic_cast<HuaZhuangView*>(view)) return "HuaZhuangView";
    if (dynamic_cast<ZhuangBanView*>(view)) return "ZhuangBanView";
    if (dynamic_cast<ZhanShiView*>(view)) return "ZhanShiView";
    if (dynamic_cast<TrophyView*>(view)) return "TrophyView";
    return "other";
}

// The views on the main layer, in order.
std::string mainViews() {
    // Two views at once would read "HomeView,MapView", so a build that did not replace the old
    // view is caught. An empty layer gives "-", the same as viewName gives for no view.
    std::string names;
    for (eng::Node* child : MainLayer::getInstance()->getChildren()) names += (names.empty() ? "" : ",") + viewName(child);
    return names.empty() ? "-" : names;
}

// Finds the curtains among whatever else the effect layer holds. The pointers are not retained: a
// test that wants to look at a curtain after its removal has to retain it first.
std::vector<LoadingView*> curtains() {
    std::vector<LoadingView*> found;
    for (eng::Node* child : EffectLayer::getInstance()->getChildren())
        if (auto* curtain = dynamic_cast<LoadingView*>(child)) found.push_back(curtain);
    return found;
}

// Counts entries since the journal was last cleared, so a test clears it after its set-up and
// reads the result as what the change itself did. The kind alone is enough, as in count("purge").
size_t count(const std::string& kind, const std::string& key = "", const std::string& value = "") {
    return Journal::getInstance().find(kind, key, value).size();
}

// The Java part answers every advertising call the scene manager makes.
void answerAdverts(test::GameHarness& h) {
    // Has to come before the launch, because reaching the splash already calls hideBanner.
    for (const char* method : {"showBanner", "hideBanner", "addAdmobInterstitial", "showAdmobInterstitial", "showReview"})
        h.javaHas(method);
}

// Launch, the splash and the curtain to the title; the title's curtain has gone.
void bootToTitle(test::GameHarness& h) {
    // The splash asks for the title at 0.5 s and the curtain takes 3.0 s from there, so all is
    // over at 3.5 s and 4.0 s leaves a margin. A failed ASSERT here returns from this helper only;
    // the calling test goes on.
    answerAdverts(h);
    h.launch();
    h.advance(4.0);
    ASSERT_EQ(mainViews(), "HomeView");
    ASSERT_TRUE(curtains().empty());
}

// Frames stepped since a change was asked for.
struct SinceChange {
    // Create it right after the change, before any frame is stepped: it counts from its own
    // creation and knows only the frames it steps itself.
    test::GameHarness& h;
    int frames = 0;
    double elapsed() const { return frames * kFrame; }
    // The time is measured from the change, not from the previous call, and a time already reached
    // steps nothing. The small allowance keeps a rounding error from adding a frame when the
    // elapsed time lands a hair below the target.
    void to(double seconds) {
        while (elapsed() < seconds - 1e-9) {
            h.step();
            ++frames;
        }
    }
};

// What the layers hold and what the journal has seen so far, in one line.
std::string seen() {
    // Putting the whole state in one string makes a comparison fail on any unexpected change, not
    // just on the one a step is about. The curtain's form is given only when exactly one is up.
    std::ostringstream out;
    out << "main=" << mainViews() << " top=" << UiLayer::getInstance()->getChildrenCount();
    std::vector<LoadingView*> up = curtains();
    out << " curtain=" << up.size();
    if (up.size() == 1) out << (up[0]->getTileGrid().active ? "(tiles)" : "(whole)");
    out << " stopAll=" << count("sound", "op", "stopAll") << " purge=" << count("purge")
        << " music=" << count("music", "op", "play") << " showBanner=" << count("java", "method", "showBanner");
    return out.str();
}

// The timetable, in seconds after the request: teardown at 0.3, purge at 0.8, build at 1.3, the
// curtain turning into tiles at 1.5, and its removal at 3.0.
TEST(SceneChange, CurtainTimetableSeenFromOutside) {
    test::GameHarness h;
    bootToTitle(h);
    // Turns the engine's purge into a journal entry, which is how seen() can count it.
    eng::Engine::getInstance().addPurgeHook("test-probe", [] { Journal::getInstance().record("purge", {}); });
    UiLayer::getInstance()->addChild(eng::Node::create());  // a panel on the top layer
    // Something for the teardown to stop: the list of looping sounds has to be empty at the end.
    SoundManager::getInstance()->playLoopEffect("doudou.mp3");
    // Last in the set-up, since booting to the title has already left music and advertising calls
    // in the journal.
    Journal::getInstance().clear();

    ScreenManager::getInstance()->changeScene(SCENE_MAP, true);
    // The curtain is up as soon as changeScene returns, before any frame has been stepped.
    ASSERT_EQ(curtains().size(), 1u);
    LoadingView* curtain = curtains()[0];
    EXPECT_EQ(curtain->getLocalZOrder(), 200);
    ASSERT_EQ(curtain->getChildrenCount(), 1u);
    auto* picture = dynamic_cast<eng::Sprite*>(curtain->getChildren()[0]);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getFile(), "loader/loading.png");
    EXPECT_EQ(picture->getPosition(), eng::Vec2(384, 512));
    EXPECT_FLOAT_EQ(picture->getScale(), ScreenManager::getInstance()->getScreenBigScale(768, 1024));
    EXPECT_EQ(picture->getOpacity(), 0);
    EXPECT_EQ(count("java", "method", "addAdmobInterstitial"), 0u) << "the map preloads no interstitial";
    // changeScene hides the banner at once, so the time of that entry is the moment of the request
    // and serves as zero for the journal times checked at the end.
    const double t0 = Journal::getInstance().find("java", "method", "hideBanner").at(0).t;

    // Each "before" repeats the "after" of the previous step, so something that happens between
    // two steps is caught at the next one.
    struct Step {
        double at;
        const char* before;
        const char* after;
    };
    // Reading down the rows: at 0.3 the title and the top panel go and the sounds stop; at 0.8 the
    // purge runs on an empty stage; at 1.3 the map, its music and its banner arrive together
    // behind the whole curtain; at 1.5 the curtain breaks into tiles; at 3.0 it is gone.
    const Step steps[] = {
        {0.3, "main=HomeView top=1 curtain=1(whole) stopAll=0 purge=0 music=0 showBanner=0",
         "main=- top=0 curtain=1(whole) stopAll=1 purge=0 music=0 showBanner=0"},
        {0.8, "main=- top=0 curtain=1(whole) stopAll=1 purge=0 music=0 showBanner=0",
         "main=- top=0 curtain=1(whole) stopAll=1 purge=1 music=0 showBanner=0"},
        {1.3, "main=- top=0 curtain=1(whole) stopAll=1 purge=1 music=0 showBanner=0",
         "main=MapView top=0 curtain=1(whole) stopAll=1 purge=1 music=1 showBanner=1"},
        {1.5, "main=MapView top=0 curtain=1(whole) stopAll=1 purge=1 music=1 showBanner=1",
         "main=MapView top=0 curtain=1(tiles) stopAll=1 purge=1 music=1 showBanner=1"},
        {3.0, "main=MapView top=0 curtain=1(tiles) stopAll=1 purge=1 music=1 showBanner=1",
         "main=MapView top=0 curtain=0 stopAll=1 purge=1 music=1 showBanner=1"},
    };
    SinceChange clock{h};
    for (const Step& step : steps) {
        clock.to(step.at - kFrame);
        EXPECT_EQ(seen(), step.before) << "just before " << step.at << " s";
        // The exact comparison of doubles holds because both sides come from the same literal.
        if (step.at == 0.3) {
            EXPECT_LT(picture->getOpacity(), 255) << "still fading in at the teardown";
        }
        clock.to(step.at + kFrame);
        EXPECT_EQ(seen(), step.after) << "just after " << step.at << " s";
    }
    EXPECT_EQ(ScreenManager::getInstance()->currentScene, SCENE_MAP);
    EXPECT_TRUE(SoundManager::getInstance()->getLoopEffects().empty());
    EXPECT_EQ(eng::AudioEngine::getInstance().getCurrentMusic(), "sound/bg.mp3");

    // The journal holds each step at its time.
    auto near = [t0](const Journal::Entry& e, double at) { return std::abs(e.t - t0 - at) <= kFrame + 1e-6; };
    // The tolerance is one frame, since an action due at 0.3 s runs on the first frame that
    // reaches that time.
    EXPECT_TRUE(near(Journal::getInstance().find("sound", "op", "stopAll").at(0), 0.3));
    EXPECT_TRUE(near(Journal::getInstance().find("purge").at(0), 0.8));
    EXPECT_TRUE(near(Journal::getInstance().find("music", "op", "play").at(0), 1.3));
    EXPECT_TRUE(near(Journal::getInstance().find("java", "method", "showBanner").at(0), 1.3));
}

using Claiming = test::ClaimingView;

TEST(SceneChange, CurtainClaimsEveryTouchWhileItIsUp) {
    test::GameHarness h;
    bootToTitle(h);
    ScreenManager::getInstance()->changeScene(SCENE_MAP, true);
    SinceChange clock{h};
    // Between the build at 1.3 s and the curtain's end at 3.0 s. A view added before the teardown
    // at 0.3 s would be removed with the old scene and could not take the second tap.
    clock.to(1.4);
    auto* view = eng::create<Claiming>();
    MainLayer::getInstance()->addChild(view, 1);
    h.tap({384, 512});
    EXPECT_EQ(view->began, 0);
    clock.to(3.1);
    // The same tap once the curtain has gone: now it arrives, so it was the curtain that held the
    // first one back.
    h.tap({384, 512});
    EXPECT_EQ(view->began, 1);
}

// Each build's advertising calls and view, in one run, so that the first and second visits of
// the title and the dress-up stage follow each other. Changes go without the curtain, so each
// scene is built at once.
TEST(SceneChange, AdvertisingCallsAndViewOfEachScene) {
    struct Case {
        int scene;
        bool interstitialLoaded;  // the Java part reported a network interstitial ready
        std::vector<std::string> java;
        int houseInterstitials;  // asked for on the root scene, 0.3 s later
        const char* view;
    };
    // The order of the rows matters. The title and the dress-up stage each appear twice, and only
    // the second visit asks for a house interstitial; the first visit to the dress-up stage asks
    // for a review instead. A row put in between may change which visit counts as the first.
    const Case cases[] = {
        {SCENE_HOME, false, {"hideBanner"}, 0, "HomeView"},  // first visit in the run
        {SCENE_HOME, false, {"hideBanner"}, 1, "HomeView"},
        {SCENE_MAP, false, {"hideBanner", "showBanner"}, 0, "MapView"},
        {SCENE_ZHILIAO, false, {"hideBanner", "showBanner"}, 1, "ZhiLiaoView"},
        {SCENE_JINGONG, false, {"addAdmobInterstitial", "hideBanner", "showBanner"}, 1, "JinGongView"},
        {SCENE_TIAOZHAN, false, {"hideBanner", "showBanner"}, 1, "TiaoZhanView"},
        {SCENE_HUAZHUANG, true, {"addAdmobInterstitial", "hideBanner", "showBanner", "showAdmobInterstitial"}, 0,
         "HuaZhuangView"},
        {SCENE_ZHUANGBAN, false, {"hideBanner", "showBanner", "showReview"}, 0, "ZhuangBanView"},  // first visit
        {SCENE_ZHUANGBAN, false, {"hideBanner", "showBanner"}, 1, "ZhuangBanView"},
        {SCENE_ZHANSHI, false, {"hideBanner", "showBanner"}, 0, "ZhanShiView"},
        {SCENE_TROPHY, false, {"hideBanner", "showBanner"}, 0, "TrophyView"},
        {11, false, {"hideBanner"}, 0, "-"},  // no such scene: nothing is built
    };
    test::GameHarness h;
    answerAdverts(h);
    h.launch();
    h.closeHouseInterstitialsAsTheyOpen();  // as a player closes each, so none is up at the next build
    eng::Scene* root = h.scene();
    for (const Case& c : cases) {
        SCOPED_TRACE("scene " + std::to_string(c.scene));
        // Reported before the change so that the build finds it ready. The make-up row then shows
        // the network interstitial and asks for no house one.
        if (c.interstitialLoaded) SDKManager::getInstance()->onInterstialSuccess();
        Journal::getInstance().clear();
        // A house interstitial is asked for as a delayed action on the root scene, so the growth
        // in running actions counts the requests. Taken anew for each row, as the root may have
        // actions of its own.
        size_t rootActions = root->getNumberOfRunningActions();
        // The cast lets the last row pass 11, a number that stands for no scene.
        ScreenManager::getInstance()->changeScene(static_cast<CURRENTSCENE>(c.scene), false);
        EXPECT_EQ(h.javaCalls(), c.java);
        EXPECT_EQ(root->getNumberOfRunningActions() - rootActions, static_cast<size_t>(c.houseInterstitials));
        EXPECT_EQ(mainViews(), c.view);
        // The layer's child and its current view are kept separately, so both are checked; for the
        // unknown scene both must be empty.
        EXPECT_EQ(viewName(MainLayer::getInstance()->getUINode()), c.view);
        EXPECT_EQ(count("music", "op", "play"), 1u) << "every scene but the splash starts the music";
        h.advance(0.4);  // the house interstitial's delay runs out
    }
    EXPECT_TRUE(DataManager::getInstance()->getFirstHome());
    EXPECT_TRUE(DataManager::getInstance()->getIsReview());
}

TEST(SceneChange, HousekeepingBeforeEveryChange) {
    test::GameHarness h;
    answerAdverts(h);
    h.launch();
    // Neither the reset value 0 nor the 1 that the map leaves, so an index that was not touched
    // would show.
    SUIManager::getInstance()->setSUIView_index(3);
    eng::Node* effect = eng::Node::create();
    EffectLayer::getInstance()->addChild(effect);
    // Without the curtain the map is built within this call, so its banner has already moved the
    // index on from the reset value.
    ScreenManager::getInstance()->changeScene(SCENE_MAP, false);
    EXPECT_EQ(SUIManager::getInstance()->getSUIView_index(), 1) << "reset, then the map's house banner is the first";
    EXPECT_EQ(effect->getParent(), nullptr) << "the effect layer is emptied";
    EXPECT_EQ(ScreenManager::getInstance()->currentScene, SCENE_MAP);
}

// A waiting trophy opens its pop-up in place of the change. The banner is hidden and the banner
// index reset all the same, because those steps come before the trophy is looked at.
TEST(SceneChange, PendingTrophyStopsTheChangeAfterTheFirstSteps) {
    struct Case {
        int from, to;
        bool stops;
    };
    const Case cases[] = {
        {SCENE_MAP, SCENE_ZHILIAO, true},
        {SCENE_HOME, SCENE_MAP, false},   // leaving the title never asks
        {SCENE_LOGO, SCENE_HOME, false},  // nor leaving the splash
        {SCENE_MAP, SCENE_TROPHY, false}, // nor going to the trophy room
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        test::GameHarness h;
        answerAdverts(h);
        h.launch();
        ScreenManager* screens = ScreenManager::getInstance();
        // Done before the trophy is made pending, since this change could otherwise be the one
        // that is stopped.
        screens->changeScene(static_cast<CURRENTSCENE>(c.from), false);
        TrophyManager::getInstance()->setNewOpenTrophy(1);
        // Expected back at 0 in every row, stopped or not. Where the change goes ahead, the
        // curtain puts off the build, so no new scene has moved the index yet.
        SUIManager::getInstance()->setSUIView_index(2);
        Journal::getInstance().clear();

        screens->changeScene(static_cast<CURRENTSCENE>(c.to), true);
        EXPECT_EQ(h.javaCalls().at(0), "hideBanner");
        EXPECT_EQ(SUIManager::getInstance()->getSUIView_index(), 0);
        // A stopped change must leave the current scene as it was; one that goes ahead sets it at
        // once, long before the new view is built.
        EXPECT_EQ(screens->currentScene, c.stops ? c.from : c.to);
        EXPECT_EQ(curtains().size(), c.stops ? 0u : 1u);
        size_t popUps = 0;
        for (eng::Node* child : UiLayer::getInstance()->getChildren())
            if (dynamic_cast<TrophyOpenView*>(child)) ++popUps;
        EXPECT_EQ(popUps, c.stops ? 1u : 0u);
    }
}

TEST(SceneChange, SecondChangeDuringARunningCurtainReplacesIt) {
    struct Case {
        double secondAt;        // seconds after the first change
        const char* mainAtSecond;  // what the main layer holds when the second change comes
    };
    // The times lie on either side of the first curtain's teardown at 0.3 s and build at 1.3 s, so
    // each row cuts it off with a different part of its work done.
    const Case cases[] = {
        {0.1, "HomeView"},  // before the first teardown: it never happens
        {0.5, "-"},         // after the first teardown, before its build: the build never happens
        {1.4, "MapView"},   // after the first build: the map stays until the second teardown
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("second change at " + std::to_string(c.secondAt));
        test::GameHarness h;
        bootToTitle(h);
        Journal::getInstance().clear();
        ScreenManager::getInstance()->changeScene(SCENE_MAP, true);
        LoadingView* first = curtains().at(0);
        // Keeps the first curtain alive after its removal, so that its parent and its actions can
        // still be read; released once they have been.
        first->retain();
        SinceChange clock{h};
        clock.to(c.secondAt);
        EXPECT_EQ(mainViews(), c.mainAtSecond);

        ScreenManager::getInstance()->changeScene(SCENE_TIAOZHAN, true);
        // Replaced within the call: two curtains at once would mean two timetables running side by
        // side.
        ASSERT_EQ(curtains().size(), 1u);
        EXPECT_NE(curtains()[0], first);
        EXPECT_EQ(first->getParent(), nullptr);
        EXPECT_EQ(first->getNumberOfRunningActions(), 0u) << "its pending steps went with it";
        first->release();
        EXPECT_EQ(ScreenManager::getInstance()->currentScene, SCENE_TIAOZHAN);

        // The second curtain runs its full timetable from the second request. For the row at 0.1 s
        // its teardown is due at 0.4 s, so finding the title one frame before that also proves the
        // first teardown, due at 0.3 s, was dropped.
        clock.to(c.secondAt + 0.3 - kFrame);
        EXPECT_EQ(mainViews(), c.mainAtSecond);
        clock.to(c.secondAt + 0.3 + kFrame);
        EXPECT_EQ(mainViews(), "-");
        clock.to(c.secondAt + 1.3 + kFrame);
        EXPECT_EQ(mainViews(), "TiaoZhanView");
        clock.to(c.secondAt + 3.0 + kFrame);
        EXPECT_TRUE(curtains().empty());
        EXPECT_EQ(mainViews(), "TiaoZhanView") << "the first change's build never came";
        // Each build starts the music once. Only the row at 1.4 s lets the first build happen,
        // giving two starts; a 2 in the other rows would betray a build that should have been
        // dropped.
        EXPECT_EQ(count("music", "op", "play"), c.secondAt > 1.3 ? 2u : 1u);
    }
}

TEST(SceneChange, WithoutTheCurtainOnlyTheMainLayerIsReplaced) {
    test::GameHarness h;
    bootToTitle(h);
    eng::Node* panel = eng::Node::create();
    // The panel and the looping sound below are things a change with the curtain would clear away;
    // here both have to survive.
    UiLayer::getInstance()->addChild(panel);
    SoundManager::getInstance()->playLoopEffect("doudou.mp3");
    Journal::getInstance().clear();

    ScreenManager::getInstance()->changeScene(SCENE_MAP, false);
    EXPECT_EQ(mainViews(), "MapView");
    EXPECT_TRUE(curtains().empty());
    EXPECT_EQ(panel->getParent(), UiLayer::getInstance());
    // Long enough to pass the 0.3 s at which a curtain would have stopped the sounds, so a late
    // teardown would be seen.
    h.advance(1.0);
    EXPECT_EQ(count("sound", "op", "stopAll"), 0u);
    EXPECT_EQ(count("sound", "op", "stop"), 0u);
    EXPECT_EQ(SoundManager::getInstance()->getLoopEffects().size(), 1u);
    EXPECT_EQ(count("music", "op", "play"), 1u);
}

TEST(SceneChange, LanguageChangeReachesThePromotionSideAtTheTeardown) {
    test::GameHarness h;
    bootToTitle(h);
    // The list and the policy text are filled first, so that finding them empty later proves they
    // were reset.
    QzAppManager::getInstance()->appList.push_back({});
    QzYinSiManager::getInstance()->yinSiInfo = "policy";
    LanguageManager* language = LanguageManager::getInstance();
    language->setCurrentLanguage(game::LANGUAGE_CHINESE);
    // Marks the language as changed. The teardown reads this mark, passes the language on and
    // clears it, so a mark still set means the promotion side has not been told.
    language->setIsXiuGai(true);
    ScreenManager::getInstance()->changeScene(SCENE_HOME, true);
    // Two waits of 0.2 s stop at 0.2 and 0.4 s, on either side of the teardown at 0.3 s.
    h.advance(0.2);
    EXPECT_TRUE(language->getIsXiuGai()) << "read at the teardown, not before";
    EXPECT_EQ(QzAppManager::getInstance()->appList.size(), 1u);
    h.advance(0.2);
    EXPECT_FALSE(language->getIsXiuGai());
    EXPECT_TRUE(QzAppManager::getInstance()->appList.empty());
    EXPECT_EQ(QzYinSiManager::getInstance()->yinSiInfo, "");
    EXPECT_EQ(QzAppManager::getInstance()->country, "zh-CN") << "language 1 is Chinese";
}

// Between the teardown and the build the main layer has no current view, so a change asked
// for then (the make-up scene being the one left) never reaches the removed view.
TEST(SceneChange, ChangeBetweenTeardownAndBuildFindsNoRemovedView) {
    test::GameHarness h;
    answerAdverts(h);
    h.launch();
    ScreenManager* screens = ScreenManager::getInstance();
    screens->changeScene(SCENE_HUAZHUANG, true);
    // Between the teardown at 0.3 s and the build at 1.3 s. The make-up scene is already the
    // current one, though its view has not been built.
    h.advance(0.5);
    EXPECT_EQ(mainViews(), "-");
    EXPECT_EQ(MainLayer::getInstance()->getUINode(), nullptr);
    // Without the curtain the map is built in this call, so both checks can follow at once.
    screens->changeScene(SCENE_MAP, false);
    EXPECT_EQ(mainViews(), "MapView");
    EXPECT_EQ(viewName(MainLayer::getInstance()->getUINode()), "MapView");
}

TEST(Splash, LeadsToTheTitleAfterHalfASecondWithNoMusic) {
    test::GameHarness h;
    answerAdverts(h);
    h.launch();
    EXPECT_EQ(ScreenManager::getInstance()->currentScene, SCENE_LOGO);
    ASSERT_EQ(mainViews(), "LogoView");
    eng::Node* splash = MainLayer::getInstance()->getUINode();
    ASSERT_EQ(splash->getChildrenCount(), 1u);
    auto* logo = dynamic_cast<eng::Sprite*>(splash->getChildren()[0]);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->getFile(), "loader/logo.png");
    EXPECT_EQ(logo->getPosition(), eng::Vec2(384, 512));
    EXPECT_FLOAT_EQ(logo->getScale(), 1.f);
    EXPECT_EQ(h.javaCalls(), (std::vector<std::string>{"hideBanner", "hideBanner"}))
        << "the change to the splash and the splash itself hide the banner";
    EXPECT_TRUE(curtains().empty());

    // Counts from the launch, as the splash is already showing and no frame has been stepped
    // since.
    SinceChange clock{h};
    clock.to(0.5 - kFrame);
    EXPECT_TRUE(curtains().empty());
    // The splash asks for the title at 0.5 s with the curtain, so the current scene changes at
    // once while the splash stays on the layer until the teardown at 0.8 s.
    clock.to(0.5 + kFrame);
    EXPECT_EQ(ScreenManager::getInstance()->currentScene, SCENE_HOME);
    EXPECT_EQ(curtains().size(), 1u);
    EXPECT_EQ(mainViews(), "LogoView") << "the splash lives until the teardown";
    EXPECT_EQ(count("music"), 0u);

    // The title is built 1.3 s after that request, at 0.5 + 1.3 = 1.8 s, and the music starts with
    // it. The check just before looks for music entries of whatever kind, not only for a start.
    clock.to(1.8 - kFrame);
    EXPECT_EQ(count("music"), 0u) << "the splash has no music";
    clock.to(1.8 + kFrame);
    EXPECT_EQ(mainViews(), "HomeView");
    EXPECT_EQ(count("music", "op", "play"), 1u);
    EXPECT_TRUE(eng::AudioEngine::getInstance().isMusicPlaying());
    // The curtain ends 3.0 s after the request, at 0.5 + 3.0 = 3.5 s.
    clock.to(3.5 + kFrame);
    EXPECT_TRUE(curtains().empty());
}

}  // namespace
