/*
 * Plays the map scene through a test harness: it taps entries, moves the clock frame by frame and
 * checks the flag, the click sound, the particle burst, node scales and the scene that follows.
 * The fixture launches the game for each test; build() then switches to the map and keeps its
 * view, which entry() searches by name and tag. Since view is null until then, build() has to come
 * first. The stage table lives in the singleton MapManager rather than in the view, so tests reach
 * it there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "game/frame/EffectLayer.h"
#include "game/frame/MainLayer.h"
#include "game/frame/MapManager.h"
#include "game/frame/MapView.h"
#include "game/frame/ScreenManager.h"
#include "tests/support/GameHarness.h"

namespace {

using game::MapManager;
using game::MapView;
using game::ScreenManager;

class MapScene : public ::testing::Test {
protected:
    explicit MapScene(eng::Size window = {768, 1024}) : h(window) { h.launch(); }

    // A fresh map, built at once as a change without the curtain does.
    MapView* build() {
        ScreenManager::getInstance()->changeScene(game::SCENE_MAP, false);
        // A second build() in one test replaces view, so entries fetched earlier belong to the
        // former map and have to be looked up again.
        view = dynamic_cast<MapView*>(game::MainLayer::getInstance()->getUINode());
        h.step();
        return view;
    }
    eng::Node* entry(const char* name, int tag) {
        // Markers and pictures share the tags 1 to 5, so a tag alone would be ambiguous. No match
        // gives null.
        for (eng::Node* child : view->getUINode()->getChildren())
            if (child->getName() == name && child->getTag() == tag) return child;
        return nullptr;
    }
    // A node's position is in its parent's coordinates, so the parent converts it; that brings in
    // the scale of the map.
    eng::Vec2 world(eng::Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }
    int scene() { return ScreenManager::getInstance()->currentScene; }
    int clicks() {
        int n = 0;
        for (const std::string& f : h.soundsPlayed()) n += f == "click_btn.mp3";
        return n;
    }
    // Counts by particle file among whatever hangs on the effect layer, so a burst left from an
    // earlier round counts too. Tests therefore compare with a count taken beforehand.
    size_t bursts() {
        size_t n = 0;
        for (eng::Node* child : game::EffectLayer::getInstance()->getChildren())
            if (auto* p = dynamic_cast<eng::ParticleSystem*>(child))
                n += p->getFile() == "particle/guanka/particle_guanka.plist";
        return n;
    }

    test::GameHarness h;
    MapView* view = nullptr;
};

TEST_F(MapScene, FreshRunFlagOnStageOneMarkersPulseCloudsDrift) {
    build();
    EXPECT_EQ(MapManager::getInstance()->getCurrentMap(), 1);
    eng::Node* flag = view->getUINode()->getChildByName("flag");
    EXPECT_EQ(flag->getPosition(), entry("level", 1)->getPosition());

    // Marker t peaks at 2 (t - 1) + 0.6 s and every 10.9 s after.
    eng::Node* clouds = view->getUINode()->getChildByName("yun");
    float cloudX = clouds->getChildren()[0]->getPositionX();
    // build() has already run one frame of 1/60 s, so this stops at 0.6 s, the first peak of
    // marker 1. Another 4.0 s gives 4.6 s, which is 2 (3 - 1) + 0.6, the peak of marker 3.
    h.advance(0.6 - 1.0 / 60);
    EXPECT_NEAR(entry("step", 1)->getScale(), 1.1f, 0.01);
    EXPECT_FLOAT_EQ(entry("step", 3)->getScale(), 1.f);
    h.advance(4.0);
    EXPECT_NEAR(entry("step", 3)->getScale(), 1.1f, 0.01);
    EXPECT_FLOAT_EQ(entry("step", 1)->getScale(), 1.f);
    // One full period later, at 15.5 s, marker 3 peaks again.
    h.advance(10.9);
    EXPECT_NEAR(entry("step", 3)->getScale(), 1.1f, 0.01);
    EXPECT_LT(clouds->getChildren()[0]->getPositionX(), cloudX);
}

// Entry n opens scene n + 3: the flag jumps at once, the burst comes 0.5 s and the change
// 1.5 s after the release; marker and picture alike.
TEST_F(MapScene, EntryOpensItsStage) {
    for (const char* name : {"step", "level"}) {
        for (int n = 1; n <= 5; ++n) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(n));
            build();
            size_t before = bursts();
            h.tap(h.nodeCentre(entry(name, n)));
            EXPECT_EQ(MapManager::getInstance()->getCurrentMap(), n);
            EXPECT_EQ(view->getUINode()->getChildByName("flag")->getPosition(), entry("level", n)->getPosition());
            EXPECT_EQ(h.soundsPlayed().back(), "click_btn.mp3");
            // The four waits bracket both delays: 0.45 s and 0.55 s lie around the burst at 0.5 s,
            // 1.45 s and 1.55 s around the change at 1.5 s.
            h.advance(0.45);
            EXPECT_EQ(bursts(), before);
            h.advance(0.1);
            EXPECT_EQ(bursts(), before + 1);
            h.advance(0.9);
            EXPECT_EQ(scene(), game::SCENE_MAP);
            h.advance(0.1);
            EXPECT_EQ(scene(), n + 3);
        }
    }
}

TEST_F(MapScene, TopmostOpenEntryIsChosenAndClosedOnesAreNotTappable) {
    build();
    // Picture 4 under marker 2: the marker is drawn later, so on top.
    entry("level", 4)->setPosition(entry("step", 2)->getPosition());
    // The table is indexed from 0, so stage n is maps[n - 1].
    MapManager::getInstance()->maps[1].open = false;  // stage 2 closed
    h.tap(h.nodeCentre(entry("level", 2)) + eng::Vec2(-40, 30));  // picture 2 alone
    EXPECT_EQ(clicks(), 0) << "a closed stage takes no touch";
    h.tap(h.nodeCentre(entry("step", 2)));
    EXPECT_EQ(MapManager::getInstance()->getCurrentMap(), 4) << "past the closed marker to the picture below";

    // A choice is final for its view, so the second half needs a new map, and picture 4 has to be
    // moved again.
    build();
    entry("level", 4)->setPosition(entry("step", 2)->getPosition());
    MapManager::getInstance()->maps[1].open = true;
    h.tap(h.nodeCentre(entry("step", 2)));
    EXPECT_EQ(MapManager::getInstance()->getCurrentMap(), 2) << "the open marker on top";
}

TEST_F(MapScene, ReleaseOffTheEntryChoosesNothingAndAChoiceIsFinal) {
    build();
    h.down(h.nodeCentre(entry("step", 3)));
    h.move({700, 80});
    // The press began on marker 3, so only the place of the release can keep it from being chosen.
    h.up({700, 80});
    EXPECT_EQ(clicks(), 0);
    EXPECT_EQ(MapManager::getInstance()->getCurrentMap(), 1);

    h.tap(h.nodeCentre(entry("level", 3)));
    EXPECT_EQ(MapManager::getInstance()->getCurrentMap(), 3);
    h.tap(h.nodeCentre(entry("level", 5)));
    EXPECT_EQ(MapManager::getInstance()->getCurrentMap(), 3) << "later taps are ignored";
    EXPECT_EQ(clicks(), 1);
    // Just past the 1.5 s delay. The scene is that of stage 3, so the ignored tap on 5 did not
    // redirect the change either.
    h.advance(1.6);
    EXPECT_EQ(scene(), game::SCENE_TIAOZHAN);
}

class MapSceneTall : public MapScene {
protected:
    MapSceneTall() : MapScene({1080, 1920}) {}
};

// On a tall window the background covers and the map fits, so the two scale differently;
// both grow by a fifth in 0.5 s about the chosen entry, which stays under the finger.
TEST_F(MapSceneTall, ZoomKeepsTheChosenEntryStill) {
    build();
    eng::Node* ui = view->getUINode();
    eng::Node* background = view->getUIBgNode();
    // With equal scales the two nodes would move alike and the test would show nothing about their
    // separate pivots.
    ASSERT_NE(ui->getScale(), background->getScale());
    const float uiScale = ui->getScale(), backgroundScale = background->getScale();
    eng::Node* chosen = entry("level", 4);
    const eng::Vec2 under = world(chosen);
    // The background point beneath the entry, kept in the background's own coordinates, so that
    // converting it back each frame shows whether that layer slid.
    const eng::Vec2 onBackground = background->convertToNodeSpace(under);

    h.tap(h.nodeCentre(chosen));
    // 32 frames are about 0.53 s, enough to pass the end of the 0.5 s zoom. Checking before the
    // step includes the moment right after the tap.
    for (int frame = 0; frame < 32; ++frame) {
        EXPECT_NEAR(world(chosen).x, under.x, 0.01) << frame;
        EXPECT_NEAR(world(chosen).y, under.y, 0.01) << frame;
        eng::Vec2 b = background->convertToWorldSpace(onBackground);
        EXPECT_NEAR(b.x, under.x, 0.01) << frame;
        EXPECT_NEAR(b.y, under.y, 0.01) << frame;
        h.step();
    }
    EXPECT_FLOAT_EQ(ui->getScale(), 1.2f * uiScale);
    EXPECT_FLOAT_EQ(background->getScale(), 1.2f * backgroundScale);
}

}  // namespace
