// Frame timing of actions: leftover time, when actions start, and the containers that carry it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/Actions.h"
#include "tests/engine/actions/ActionTestUtil.h"

using namespace eng;
using actiontest::addNode;

// A delay of 0.02 s ends inside a frame, and the time left in that frame has to go to the next
// delay. If it were dropped, a delay would round up to whole frames: at 1/60 s each would take
// two, so the callback would be due at frame 200 instead of 120, past the loop's limit of 130.
TEST(ActionTiming, LeftoverTimeCarriesAcrossShortSteps) {
    // 100 steps of 0.02 s last exactly 2 s whatever the frame length.
    struct Case {
        double frame;
        int frames;
    };
    const Case cases[] = {{1.0 / 60.0, 120}, {1.0 / 30.0, 60}, {1.0 / 45.0, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        test::Harness h;
        Node* n = addNode(h);
        int frame = 0, firedAt = -1;
        std::vector<FiniteTimeAction*> steps;
        for (int i = 0; i < 100; ++i) steps.push_back(DelayTime::create(0.02));
        steps.push_back(CallFunc::create([&] { firedAt = frame; }));
        n->runAction(Sequence::create(steps));
        // The callback reads `frame` while the step runs, so firedAt is the number of the step in
        // progress. The ten spare frames bound the wait; if nothing fires, firedAt stays -1 and
        // the check fails.
        for (frame = 1; frame <= c.frames + 10 && firedAt < 0; ++frame) h.step(1, c.frame);
        EXPECT_EQ(firedAt, c.frames);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    }
}

TEST(ActionTiming, ActionOffSceneWaitsUntilTheNodeEnters) {
    test::Harness h;
    Node* parent = Node::create();
    parent->retain();
    Node* n = Node::create();
    parent->addChild(n);
    bool fired = false;
    n->runAction(MoveBy::create(1.0, {60, 0}));
    n->runAction(Sequence::create(DelayTime::create(0.5), CallFunc::create([&] { fired = true; })));
    // 90 frames are 1.5 s, longer than both actions, so time counted off the scene would show in
    // the position or the flag.
    h.step(90);
    EXPECT_EQ(n->getPositionX(), 0.f);
    EXPECT_FALSE(fired);
    EXPECT_EQ(n->getNumberOfRunningActions(), 2u);

    h.scene()->addChild(parent);
    parent->release();
    // The actions start from zero on entering: 15 frames are 0.25 s, and a quarter of 60 is 15.
    // The callback is due at 0.5 s, after the next 15 frames.
    h.step(15);
    EXPECT_NEAR(n->getPositionX(), 15.f, 1e-3f);
    EXPECT_FALSE(fired);
    h.step(15);
    EXPECT_TRUE(fired);
    // Leaving the scene pauses it again, mid-way.
    parent->retain();
    // Passing false keeps the actions; a cleanup would stop them and the move could not resume.
    // The retain above is needed because the scene's reference was the last one left.
    parent->removeFromParentAndCleanup(false);
    h.step(30);
    EXPECT_NEAR(n->getPositionX(), 30.f, 1e-3f);
    h.scene()->addChild(parent);
    parent->release();
    h.step(30);
    EXPECT_EQ(n->getPositionX(), 60.f);
}

// After the first step the outer callback is gone, so the one action counted is the new move. Had
// the move joined the step that added it, x would already be 1 (60 units over 60 frames) instead
// of 0.
TEST(ActionTiming, ActionAddedDuringAnUpdateStartsNextFrame) {
    test::Harness h;
    Node* n = addNode(h);
    n->runAction(CallFunc::create([n] { n->runAction(MoveBy::create(1.0, {60, 0})); }));
    h.step();
    EXPECT_EQ(n->getPositionX(), 0.f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    h.step();
    EXPECT_NEAR(n->getPositionX(), 1.f, 1e-4f);
}

TEST(ActionTiming, SequenceRunsInOrderAndInstantsJoinTheFinishingStep) {
    test::Harness h;
    Node* n = addNode(h);
    std::vector<std::pair<int, std::string>> log;
    int frame = 0;
    auto mark = [&](const char* what) { return CallFunc::create([&log, &frame, what] { log.push_back({frame, what}); }); };
    n->runAction(Sequence::create(mark("start"), MoveBy::create(0.5, {30, 0}), mark("moved"), Hide::create(),
                                  mark("hidden"), MoveBy::create(0.5, {0, 30}), mark("end")));
    // The loops share `frame`: this one leaves it at 16 and the next goes on from there, so the
    // logged numbers count steps since the start.
    for (frame = 1; frame <= 15; ++frame) h.step();
    EXPECT_NEAR(n->getPositionX(), 15.f, 1e-3f);
    EXPECT_TRUE(n->isVisible());
    for (; frame <= 30; ++frame) h.step();
    EXPECT_EQ(n->getPosition(), Vec2(30, 0));
    EXPECT_FALSE(n->isVisible());
    for (; frame <= 60; ++frame) h.step();
    EXPECT_EQ(n->getPosition(), Vec2(30, 30));
    const std::vector<std::pair<int, std::string>> expected = {
        {1, "start"}, {30, "moved"}, {30, "hidden"}, {60, "end"}};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);

    // Null parts (a failed create, a missing reverse) give no sequence; an empty one is a no-op.
    EXPECT_EQ(Sequence::create(MoveBy::create(1, {1, 1}), MoveTo::create(1, {0, 0})->reverse()), nullptr);
    Sequence* empty = Sequence::create(std::vector<FiniteTimeAction*>{});
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getDuration(), 0.0);
}

TEST(ActionTiming, SpawnRunsTogetherForTheLongestAndCarriesLeftover) {
    test::Harness h;
    Node* n = addNode(h);
    int doneAt = -1, frame = 0;
    // The parts end at frames 60, 30 and 15. The spawn lasts as long as the longest, so the
    // callback after it waits for frame 60 although two parts finish earlier.
    auto* spawn = Spawn::create(MoveBy::create(1.0, {60, 0}), RotateBy::create(0.5, 90), FadeOut::create(0.25));
    ASSERT_NE(spawn, nullptr);
    EXPECT_EQ(spawn->getDuration(), 1.0);
    n->runAction(Sequence::create(spawn, CallFunc::create([&] { doneAt = frame; })));
    for (frame = 1; frame <= 30; ++frame) h.step();
    EXPECT_NEAR(n->getPositionX(), 30.f, 1e-3f);
    EXPECT_EQ(n->getRotation(), 90.f);
    EXPECT_EQ(n->getOpacity(), 0);
    for (; frame <= 60; ++frame) h.step();
    EXPECT_EQ(n->getPositionX(), 60.f);
    EXPECT_EQ(doneAt, 60);

    // Spawns of short steps keep the total exact, as sequences do.
    Node* m = addNode(h);
    std::vector<FiniteTimeAction*> steps;
    // The longer delay decides, so 50 spawns last 50 x 0.04 = 2 s, or 120 frames. Rounded up to
    // whole frames a spawn would take three, 150 in total, beyond the loop's limit of 130.
    for (int i = 0; i < 50; ++i) steps.push_back(Spawn::create(DelayTime::create(0.01), DelayTime::create(0.04)));
    int firedAt = -1;
    steps.push_back(CallFunc::create([&] { firedAt = frame; }));
    m->runAction(Sequence::create(steps));
    for (frame = 1; frame <= 130 && firedAt < 0; ++frame) h.step();
    EXPECT_EQ(firedAt, 120);
}

TEST(ActionTiming, RepeatCarriesLeftoverAcrossRuns) {
    test::Harness h;
    Node* n = addNode(h);
    int count = 0, frame = 0, doneAt = -1;
    // 100 runs of 0.02 s give 2 s: 50 runs by frame 60 and the last at frame 120, where the
    // callback after the repeat joins the same step.
    auto* repeat = Repeat::create(Sequence::create(DelayTime::create(0.02), CallFunc::create([&] { ++count; })), 100);
    ASSERT_NE(repeat, nullptr);
    EXPECT_DOUBLE_EQ(repeat->getDuration(), 2.0);
    n->runAction(Sequence::create(repeat, CallFunc::create([&] { doneAt = frame; })));
    for (frame = 1; frame <= 60; ++frame) h.step();
    EXPECT_EQ(count, 50);
    for (; frame <= 130; ++frame) h.step();
    EXPECT_EQ(count, 100);
    EXPECT_EQ(doneAt, 120);

    // Instant runs all happen at once; zero runs do nothing and finish at once.
    int instant = 0;
    n->runAction(Repeat::create(CallFunc::create([&] { ++instant; }), 3));
    n->runAction(Repeat::create(CallFunc::create([&] { instant += 100; }), 0));
    h.step();
    EXPECT_EQ(instant, 3);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);

    // Relative actions add up over the runs.
    n->setPosition(0, 0);
    // A run starts from the position where the one before it ended: four runs of 0.25 s fill the
    // 60 frames, and 4 x 10 gives 40.
    n->runAction(Repeat::create(MoveBy::create(0.25, {10, 0}), 4));
    h.step(60);
    EXPECT_EQ(n->getPositionX(), 40.f);
}

TEST(ActionTiming, RepeatForeverCarriesLeftoverAndNeverEnds) {
    test::Harness h;
    Node* n = addNode(h);
    int count = 0;
    auto* forever = RepeatForever::create(Sequence::create(DelayTime::create(0.02), CallFunc::create([&] { ++count; })));
    ASSERT_NE(forever, nullptr);
    n->runAction(forever);
    h.step(120);
    EXPECT_EQ(count, 100);
    EXPECT_FALSE(forever->isDone());
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);

    // A body that takes no time runs once per step instead of looping without end.
    struct Case {
        const char* what;
        // The body's callback keeps a reference to the counter passed in, so the counter must
        // outlive the action.
        FiniteTimeAction* (*body)(int& count);
    };
    const Case cases[] = {
        {"instant", [](int& c) -> FiniteTimeAction* { return CallFunc::create([&c] { ++c; }); }},
        {"zero sequence",
         [](int& c) -> FiniteTimeAction* {
             return Sequence::create(DelayTime::create(0), CallFunc::create([&c] { ++c; }));
         }},
        {"below the time tolerance",
         [](int& c) -> FiniteTimeAction* {
             // A frame has room for over 16 million runs of 1e-9 s, so leftover time must not be
             // spent on a body this short; it counts as taking no time.
             return Sequence::create(DelayTime::create(1e-9), CallFunc::create([&c] { ++c; }));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int runs = 0;
        Node* m = addNode(h);
        m->runAction(RepeatForever::create(c.body(runs)));
        h.step(10);
        EXPECT_EQ(runs, 10);
        m->removeFromParent();  // its body refers to `runs`
    }

    // A moving body keeps going, reversing each half.
    Node* p = addNode(h);
    // Out and back take 1 s together. After 45 frames (0.75 s) the node has gone 30 out and 15
    // back, after 60 it is at 0, and after 75 it is 15 out again.
    auto* move = MoveBy::create(0.5, {30, 0});
    p->runAction(RepeatForever::create(Sequence::create(move, move->reverse())));
    h.step(45);
    EXPECT_NEAR(p->getPositionX(), 15.f, 1e-3f);
    h.step(15);
    EXPECT_NEAR(p->getPositionX(), 0.f, 1e-3f);
    h.step(15);
    EXPECT_NEAR(p->getPositionX(), 15.f, 1e-3f);
}
