/*
 * Builds the title scene without its curtain and follows it along a timeline counted from the
 * build: the title fills, the start button grows, the idle loops run. The fixture finds the view,
 * the title bar and the start button once, and the tests then step frames to chosen moments and
 * read their state. Touch tests check that the button ignores fingers before it has appeared, and
 * that its release leads to the map after a delay. Time only runs forward, so the moments within a
 * test must be in rising order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/ProgressBar.h"
#include "game/frame/EffectLayer.h"
#include "game/frame/HomeView.h"
#include "game/frame/LanguagePaoPaoView.h"
#include "game/frame/LoadingView.h"
#include "game/frame/MainLayer.h"
#include "game/frame/MapView.h"
#include "game/frame/ScreenManager.h"
#include "game/promo/QzAppHomeView.h"
#include "game/promo/RateUsView.h"
#include "game/promo/YinSiZhengCeShuPingView.h"
#include "tests/support/GameHarness.h"

namespace {

using game::HomeView;
using game::ScreenManager;

// Particle systems on a node, by definition file.
std::vector<eng::ParticleSystem*> particlesOn(eng::Node* parent, const std::string& file) {
    // Looks at direct children only and keeps their order; a node that is no particle system, or
    // has another definition file, is passed over.
    std::vector<eng::ParticleSystem*> found;
    for (eng::Node* child : parent->getChildren())
        if (auto* p = dynamic_cast<eng::ParticleSystem*>(child); p != nullptr && p->getFile() == file) found.push_back(p);
    return found;
}

// Each test starts from a freshly launched game with the title as current scene. The until helper
// does nothing when its moment has already passed, and its 1e-9 slack keeps rounding from adding
// one frame too many.
class TitleScene : public ::testing::Test {
protected:
    TitleScene() {
        h.launch();
        // The title built at once, as a change without the curtain does: time 0 is its build.
        ScreenManager::getInstance()->changeScene(game::SCENE_HOME, false);
        view = dynamic_cast<HomeView*>(game::MainLayer::getInstance()->getUINode());
        title = dynamic_cast<eng::ProgressBar*>(view->getUINode()->getChildByName("title"));
        start = view->getUINode()->getChildByName("start");
        // Launch has already used up engine time, so the moments given to until are counted from
        // this value instead of from zero.
        built = eng::Engine::getInstance().getTotalTime();
    }
    // Steps frames until `seconds` have passed since the build.
    void until(double seconds) {
        while (eng::Engine::getInstance().getTotalTime() - built < seconds - 1e-9) h.step();
    }
    // A point on the start button at its full size, off its centre.
    eng::Vec2 onStart() { return h.nodeCentre(start) + eng::Vec2(30, 10); }
    // Counts over the whole list of sounds the harness reports; each match adds 1, because the
    // comparison converts to 0 or 1.
    int played(const std::string& file) {
        int n = 0;
        for (const std::string& f : h.soundsPlayed()) n += f == file;
        return n;
    }

    test::GameHarness h;
    HomeView* view = nullptr;
    eng::ProgressBar* title = nullptr;
    eng::Node* start = nullptr;
    double built = 0;
};

TEST_F(TitleScene, BuildsTheLayoutsTheWidgetsAndTheCentreSparkle) {
    ASSERT_NE(view, nullptr);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(view->getChildren()[0], view->getUIBgNode());
    EXPECT_EQ(view->getChildren()[1], view->getUINode());
    // The widgets in their order, on top of the layouts.
    EXPECT_NE(dynamic_cast<game::QzAppHomeView*>(view->getChildren()[2]), nullptr);
    EXPECT_NE(dynamic_cast<game::RateUsView*>(view->getChildren()[3]), nullptr);
    EXPECT_NE(dynamic_cast<game::YinSiZhengCeShuPingView*>(view->getChildren()[4]), nullptr);
    auto* bubble = dynamic_cast<game::LanguagePaoPaoView*>(view->getChildren()[5]);
    ASSERT_NE(bubble, nullptr);
    EXPECT_FLOAT_EQ(bubble->getPositionY(), 150);
    EXPECT_FALSE(title->isVisible());
    EXPECT_FALSE(start->isVisible());
    // The sparkle hangs on the effect layer, not on the view, so it has to be looked for there.
    EXPECT_EQ(particlesOn(game::EffectLayer::getInstance(), "cvb_kaichang/particle_pp.plist").size(), 1u);
}

// The timeline from the build: the fill from 1.5 s to 3.5 s with its sweep, the start button
// from 3.5 s to 4.0 s, then the idle loops.
TEST_F(TitleScene, TitleFillsThenTheStartButtonComesIn) {
    until(1.45);
    EXPECT_FALSE(title->isVisible());

    until(1.55);
    EXPECT_TRUE(title->isVisible());
    // At 1.55 s the fill has run 0.05 s of its 2 s, which is 2.5 percent, so 3 is the upper limit.
    EXPECT_LE(title->getPercent(), 3);
    EXPECT_TRUE(start->isVisible());
    // The button is already visible but has no size, a state the touch test below relies on at 2.5
    // s.
    EXPECT_FLOAT_EQ(start->getScale(), 0.f);
    auto sweeps = particlesOn(title, "cvb_kaichang/particle_bt.plist");
    ASSERT_EQ(sweeps.size(), 1u);
    EXPECT_LT(sweeps[0]->getPositionX(), title->getContentSize().width * 0.05f) << "from the left end";
    EXPECT_FLOAT_EQ(sweeps[0]->getPositionY(), title->getContentSize().height / 2);

    until(2.5);
    // One second into the two-second fill gives 50 percent, and the sweep has to keep pace at half
    // the width.
    EXPECT_NEAR(title->getPercent(), 50, 1);
    EXPECT_NEAR(sweeps[0]->getPositionX(), title->getContentSize().width / 2, 3);
    EXPECT_FLOAT_EQ(start->getScale(), 0.f);

    until(3.52);
    EXPECT_FLOAT_EQ(title->getPercent(), 100);
    // Searched for again on purpose: the pointers in sweeps must not be used once the sweep has
    // been removed.
    EXPECT_TRUE(particlesOn(title, "cvb_kaichang/particle_bt.plist").empty()) << "the sweep goes at the end";
    EXPECT_GT(start->getScale(), 0.f);
    // Only 0.02 s of the button's half second has passed, so it must have begun to grow but still
    // be small.
    EXPECT_LT(start->getScale(), 0.5f);

    until(4.01);
    EXPECT_NEAR(start->getScale(), 1.f, 0.01);
    until(4.5);
    EXPECT_NEAR(start->getScale(), 0.9f, 0.01) << "the idle loop";
    until(4.0 + 5.1);
    EXPECT_NEAR(title->getRotation(), -20, 1) << "the title wobbles after 5 s";
}

TEST_F(TitleScene, StartButtonTakesNoTouchBeforeItHasAppeared) {
    // Two taps at each moment cover a point inside the full-size button and the exact centre,
    // where a button of scale 0 could still be hit.
    for (double t : {1.0, 2.5}) {  // hidden, then at scale 0
        until(t);
        h.tap(onStart());
        h.tap(h.nodeCentre(start));  // where the button of no size stands
    }
    EXPECT_EQ(played("doudou.mp3"), 0);
    // A start begun by the tap at 2.5 s would have changed scene about two seconds later, so
    // waiting until 6 s would reveal it.
    until(6);
    EXPECT_EQ(ScreenManager::getInstance()->currentScene, game::SCENE_HOME);
}

TEST_F(TitleScene, ReleasingTheStartButtonLeadsToTheMapTwoSecondsLater) {
    until(4.2);
    h.down(onStart());
    EXPECT_EQ(played("doudou.mp3"), 1) << "at the touch";
    EXPECT_EQ(played("kaishi.mp3"), 0);
    h.move({100, 900});
    h.up({100, 900});  // released off the button: it still starts
    EXPECT_EQ(played("kaishi.mp3"), 1);
    EXPECT_EQ(particlesOn(game::EffectLayer::getInstance(), "particle/kaichang/particle_kaishi.plist").size(), 1u);
    h.step(6);
    EXPECT_GT(start->getScaleX(), 1.05f) << "squashed";

    // Further touches on the title do nothing.
    h.tap(onStart());
    EXPECT_EQ(played("doudou.mp3"), 1);

    // With the six frames and the tap above, this ends just short of two seconds after the
    // release; the next 0.1 s crosses that mark.
    h.advance(1.85);
    EXPECT_EQ(ScreenManager::getInstance()->currentScene, game::SCENE_HOME);
    h.advance(0.1);
    // The current scene changes as soon as the curtain starts, while the map view itself is looked
    // for only 1.35 s later.
    EXPECT_EQ(ScreenManager::getInstance()->currentScene, game::SCENE_MAP);
    bool curtain = false;
    for (eng::Node* child : game::EffectLayer::getInstance()->getChildren())
        curtain = curtain || dynamic_cast<game::LoadingView*>(child) != nullptr;
    EXPECT_TRUE(curtain) << "the change goes behind the curtain";
    h.advance(1.35);
    EXPECT_NE(dynamic_cast<game::MapView*>(game::MainLayer::getInstance()->getUINode()), nullptr);
}

}  // namespace
