#include <gtest/gtest.h>

#include <sstream>

#include "engine/layout/LayoutLoader.h"
#include "engine/layout/LayoutTimeline.h"
#include "engine/layout/TimelineEase.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/ScrollView.h"
#include "tests/engine/layout/LayoutTestUtil.h"
#include "tests/support/Harness.h"

using eng::LayoutLoader;
using eng::LayoutTimeline;
using eng::Node;

namespace {

struct Loaded {
    Node* root;
    LayoutTimeline* timeline;
    Node* mover;
    Node* child;
    Node* blinker;
};

// The fixture's tree on the scene with its timeline run on the root under tag 1101, as the
// game loads animated layouts.
Loaded load(test::Harness& h) {
    const std::string file = layouttest::fixture("timeline.csb");
    Node* root = LayoutLoader::createNode(file);
    h.scene()->addChild(root);
    LayoutTimeline* timeline = LayoutLoader::createTimeline(file);
    timeline->setTag(1101);
    root->runAction(timeline);
    Node* mover = root->getChildByName("mover");
    return {root, timeline, mover, mover ? mover->getChildByName("child") : nullptr, root->getChildByName("blinker")};
}

}  // namespace

TEST(LayoutTimeline, KeyFramesAtChosenFrames) {
    test::Harness h;
    layouttest::AssetRoot assets;
    Loaded l = load(h);
    ASSERT_TRUE(l.mover && l.child && l.blinker);
    EXPECT_EQ(l.timeline->getDuration(), 60);
    EXPECT_EQ(l.timeline->getFrameRate(), 60.f);
    eng::RefGuard keep(l.timeline);  // a finished timeline leaves the action manager
    int ends = 0;
    l.timeline->setLastFrameCallFunc([&ends] { ++ends; });
    l.timeline->gotoFrameAndPlay(0, false);

    struct Expect {
        int frame;
        float x, y;          // "mover": linear to frame 30, then quad-in
        float rotation;      // "child": untouched (7) before its first key at 10
        const char* picture; // "mover" changes picture at 40
        bool visible;        // "blinker" shows at 45
        int opacity;         // 255 -> 55 over 60 frames
        float sx, sy;        // 1 -> (2, 3)
        uint8_t grey;        // "child" colour: constant white, black from frame 30
    };
    const Expect expects[] = {
        {0, 0, 0, 7, "sample/star.png", false, 255, 1, 1, 255},
        {5, 50, 25, 7, "sample/star.png", false, 238, 1 + 5 / 60.f, 1 + 10 / 60.f, 255},
        {15, 150, 75, 45, "sample/star.png", false, 205, 1.25f, 1.5f, 255},
        {30, 300, 150, 90, "sample/star.png", false, 155, 1.5f, 2, 0},
        {39, 300, 150 - 150 * 0.09f, 90, "sample/star.png", false, 125, 1.65f, 2.3f, 0},
        {40, 300, 150 - 150 * (10 / 30.f) * (10 / 30.f), 90, "sample/star_lit.png", false, 122, 40 / 60.f + 1,
         1 + 80 / 60.f, 0},
        {44, 300, 150 - 150 * (14 / 30.f) * (14 / 30.f), 90, "sample/star_lit.png", false, 108, 1 + 44 / 60.f,
         1 + 88 / 60.f, 0},
        {45, 300, 112.5f, 90, "sample/star_lit.png", true, 105, 1.75f, 2.5f, 0},
    };
    int at = 0;
    for (const Expect& e : expects) {
        SCOPED_TRACE("frame " + std::to_string(e.frame));
        h.step(e.frame - at);
        at = e.frame;
        EXPECT_EQ(l.timeline->getCurrentFrame(), e.frame);
        EXPECT_NEAR(l.mover->getPositionX(), e.x, 0.01f);
        EXPECT_NEAR(l.mover->getPositionY(), e.y, 0.01f);
        EXPECT_NEAR(l.child->getRotation(), e.rotation, 0.01f);
        EXPECT_EQ(static_cast<eng::Sprite*>(l.mover)->getFile(), e.picture);
        EXPECT_EQ(l.blinker->isVisible(), e.visible);
        EXPECT_NEAR(l.mover->getOpacity(), e.opacity, 1);
        EXPECT_NEAR(l.mover->getScaleX(), e.sx, 0.01f);
        EXPECT_NEAR(l.mover->getScaleY(), e.sy, 0.01f);
        EXPECT_EQ(l.child->getColor(), eng::Color3B(e.grey, e.grey, e.grey));
    }
    // A node inside a scroll view's container is animated too.
    auto* list = dynamic_cast<eng::ScrollView*>(l.root->getChildByName("list"));
    ASSERT_TRUE(list && list->getContainer());
    EXPECT_EQ(list->getContainer()->getChildByName("item")->getOpacity(), 180);
    // The picture change takes the new picture's size.
    EXPECT_EQ(l.mover->getContentSize(), eng::Size(80, 80));
    EXPECT_EQ(ends, 0);

    // Played once: the last frame holds, the callback runs once and the timeline is done.
    h.step(15);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(l.timeline->isDone());
    EXPECT_EQ(l.mover->getPosition(), eng::Vec2(300, 0));
    EXPECT_EQ(l.mover->getOpacity(), 55);
    EXPECT_EQ(l.root->getActionByTag(1101), nullptr);
    EXPECT_EQ(l.root->getNumberOfRunningActions(), 0u);
    h.step(30);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(l.mover->getPosition(), eng::Vec2(300, 0));
}

TEST(LayoutTimeline, LoopsWaitsAndPauses) {
    test::Harness h;
    layouttest::AssetRoot assets;
    Loaded l = load(h);
    ASSERT_TRUE(l.mover && l.child && l.blinker);
    int ends = 0;
    l.timeline->setLastFrameCallFunc([&ends] { ++ends; });

    // Run but not played: nothing changes.
    h.step(20);
    EXPECT_EQ(l.mover->getOpacity(), 255);
    EXPECT_EQ(l.root->getActionByTag(1101), l.timeline);

    // Paused at a frame: shown at once and held.
    l.timeline->gotoFrameAndPause(30);
    EXPECT_EQ(l.mover->getPosition(), eng::Vec2(300, 150));
    h.step(10);
    EXPECT_EQ(l.mover->getPosition(), eng::Vec2(300, 150));
    EXPECT_FALSE(l.timeline->isPlaying());

    // Looped from frame 0: past the end it starts over and calls back at each end.
    l.timeline->gotoFrameAndPlay(0, true);
    EXPECT_TRUE(l.timeline->isLooping());
    h.step(90);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(l.timeline->getCurrentFrame(), 30);
    EXPECT_NEAR(l.mover->getPositionX(), 300, 0.01f);
    EXPECT_NEAR(l.mover->getPositionY(), 150, 0.01f);
    EXPECT_FALSE(l.blinker->isVisible());  // back before its key at 45
    h.step(60);
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(l.root->getActionByTag(1101), l.timeline);
    EXPECT_TRUE(l.timeline->isPlaying());

    l.timeline->pause();
    h.step(10);
    EXPECT_EQ(l.timeline->getCurrentFrame(), 30);
    l.timeline->resume();
    h.step(10);
    EXPECT_EQ(l.timeline->getCurrentFrame(), 40);

    // An animated node removed by the game while the timeline plays is simply left alone.
    l.mover->removeFromParent();
    h.step(120);
    EXPECT_EQ(ends, 4);

    // The root goes with its timeline.
    l.root->removeFromParent();
    h.step(2);
}

TEST(LayoutTimeline, EasingCurves) {
    using eng::TimelineEase;
    struct Case {
        TimelineEase ease;
        float half;  // the eased value at t = 0.5
    };
    const Case cases[] = {
        {TimelineEase::Linear, 0.5f},       {TimelineEase::Constant, 0.f},      {TimelineEase::QuadIn, 0.25f},
        {TimelineEase::QuadOut, 0.75f},     {TimelineEase::QuadInOut, 0.5f},    {TimelineEase::CubicIn, 0.125f},
        {TimelineEase::CubicOut, 0.875f},   {TimelineEase::SineInOut, 0.5f},    {TimelineEase::SineIn, 0.2929f},
        {TimelineEase::ExpoOut, 0.96875f},  {TimelineEase::BackIn, -0.0877f},   {TimelineEase::BounceOut, 0.7656f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(eng::applyTimelineEase(c.ease, 0.5f), c.half, 1e-3f);
        EXPECT_EQ(eng::applyTimelineEase(c.ease, 0.f), 0.f);
        EXPECT_EQ(eng::applyTimelineEase(c.ease, 1.f), 1.f);
    }
    // Every documented name parses.
    std::stringstream names(eng::timelineEaseNames());
    std::string name;
    while (std::getline(names, name, ',')) {
        name.erase(0, name.find_first_not_of(' '));
        TimelineEase e;
        EXPECT_TRUE(eng::timelineEaseFromName(name, e)) << name;
    }
    TimelineEase e;
    EXPECT_FALSE(eng::timelineEaseFromName("wobble", e));
}
