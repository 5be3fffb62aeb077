// What each interval and instant action does to its target, and their clones and reverses.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/actions/Actions.h"
#include "tests/engine/actions/ActionTestUtil.h"

using namespace eng;
using actiontest::addNode;
using actiontest::setProgress;

namespace {

// Each axis is checked on its own, for positions reached through several float steps. Ends that
// must be hit exactly are compared with EXPECT_EQ instead.
void expectNear(Vec2 a, Vec2 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

// Brings an angle into one turn. fmod keeps the sign of its input, so a negative remainder needs a
// full turn added: -170 becomes 190, and 720 becomes 0.
float wrap360(float degrees) {
    float r = std::fmod(degrees, 360.f);
    return r < 0.f ? r + 360.f : r;
}

}  // namespace

// Runs each turn frame by frame and checks its direction, its halfway angle, the total degrees
// turned and the final value. Looking only at the end could not tell a turn of 20 from one of
// -340.
TEST(IntervalActions, RotateToTakesTheShortWayAndHalfTurnsGoClockwise) {
    struct Case {
        float from, to;
        float turn;  // signed degrees the node turns
    };
    // The turn is the difference brought to the short side by whole turns: -10 to 540 is 550, less
    // 720, so -170. From 350 to 10 it is 20. An exact half turn counts as positive whichever way
    // the numbers run, so 90 to -90 is 180 and not -180.
    const Case cases[] = {
        {0, 180, 180}, {180, 360, 180}, {350, 10, 20},  {10, 350, -20}, {-90, 90, 180},
        {90, -90, 180}, {720, 45, 45},  {45, 45, 0},    {0, -170, -170}, {-10, 540, -170},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        test::Harness h;
        Node* n = addNode(h);
        n->setRotation(c.from);
        n->runAction(RotateTo::create(1.0, c.to));
        // turned adds up signed degrees. Half a turn over 60 frames is 3 degrees a frame, far from
        // the half turn at which the short way between two frames would become ambiguous.
        float previous = c.from, turned = 0.f;
        for (int frame = 1; frame <= 60; ++frame) {
            h.step();
            // Each frame's turn, measured modulo whole turns, has the sign of the whole turn.
            float d = RotateTo::shortestTurn(previous, n->getRotation());
            if (c.turn > 0) {
                EXPECT_GT(d, 0.f) << "frame " << frame;
            } else if (c.turn < 0) {
                EXPECT_LT(d, 0.f) << "frame " << frame;
            }
            turned += d;
            previous = n->getRotation();
            if (frame == 30) {
                // Both sides are wrapped because the node may count whole turns differently on the
                // way. For -10 to 540 the halfway angle is -95, compared as 265.
                EXPECT_NEAR(wrap360(n->getRotation()), wrap360(c.from + c.turn / 2), 1e-3f);
            }
        }
        EXPECT_NEAR(turned, c.turn, 1e-3f);
        // The end value is the one asked for, not wrapped: a target of 540 reads back as 540.
        EXPECT_EQ(n->getRotation(), c.to);
    }

    // Chained 0 -> 180 -> 360 keeps turning one way.
    test::Harness h;
    Node* n = addNode(h);
    // The second turn starts from 180, so it is again an exact half turn. The raw rotation is
    // compared here, without wrapping, so it has to grow on every frame, and 360 must not read
    // back as 0.
    n->runAction(Sequence::create(RotateTo::create(0.5, 180), RotateTo::create(0.5, 360)));
    float previous = 0.f;
    for (int frame = 1; frame <= 60; ++frame) {
        h.step();
        EXPECT_GT(n->getRotation(), previous);
        previous = n->getRotation();
    }
    EXPECT_EQ(n->getRotation(), 360.f);
}

TEST(IntervalActions, StateAtProgress) {
    // Each case sets the node up, runs the action to progress t, and checks what it left.
    struct Case {
        const char* what;
        // Runs before the action starts, since relative and "to" actions take their start values
        // from the node at that moment.
        std::function<void(Node*)> setup;
        // A function and not a ready action, so that each action is made inside the loop, after
        // the harness of its own case exists.
        std::function<FiniteTimeAction*()> make;
        float t;
        std::function<void(Node*)> check;
    };
    // These build the setup and check functions. x and y are captured by value because the
    // functions run long after the builder has returned. exactPos is for ends, where no rounding
    // error is accepted.
    auto at = [](float x, float y) { return [x, y](Node* n) { n->setPosition(x, y); }; };
    auto pos = [](float x, float y) { return [x, y](Node* n) { expectNear(n->getPosition(), {x, y}); }; };
    auto exactPos = [](float x, float y) { return [x, y](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(x, y)); }; };
    // Four points make three segments, so t 1/3 is the second point, 2/3 the third, and 1/6 the
    // middle of the first segment.
    const std::vector<Vec2> square = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    // Jump by, at t 0.25 of two hops: the top of the first hop is 50, plus a quarter of the 20
    // rise, so y is 55. The Catmull-Rom case weighs the four nearest points by -1/16, 9/16, 9/16
    // and -1/16, with the first point standing in for its missing neighbour; only the last has a
    // y, 100, so y is -6.25. The "to" splines ignore the start at (7, 7), while the "by" spline
    // adds its offsets to the node's position.
    const Case cases[] = {
        {"move to, half", at(20, 10), [] { return MoveTo::create(1, {100, 50}); }, 0.5f, pos(60, 30)},
        {"move to, end", at(20.3f, 10.7f), [] { return MoveTo::create(1, {100.1f, 50.9f}); }, 1.f,
         exactPos(100.1f, 50.9f)},
        {"move by, quarter", at(20, 10), [] { return MoveBy::create(1, {100, -40}); }, 0.25f, pos(45, 0)},
        {"jump by, top of first hop", at(0, 0), [] { return JumpBy::create(1, {100, 20}, 50, 2); }, 0.25f,
         pos(25, 55)},
        {"jump by, first landing", at(0, 0), [] { return JumpBy::create(1, {100, 20}, 50, 2); }, 0.5f, pos(50, 10)},
        {"jump to, end", at(5, 5), [] { return JumpTo::create(1, {100, 20}, 50, 3); }, 1.f, exactPos(100, 20)},
        {"jump to, top of middle hop", at(0, 0), [] { return JumpTo::create(1, {90, 0}, 30, 3); }, 0.5f,
         pos(45, 30)},
        {"rotate by", [](Node* n) { n->setRotation(30); }, [] { return RotateBy::create(1, -90); }, 0.5f,
         [](Node* n) { EXPECT_NEAR(n->getRotation(), -15.f, 1e-4f); }},
        {"scale to, uniform", [](Node* n) { n->setScale(1); }, [] { return ScaleTo::create(1, 2); }, 0.5f,
         [](Node* n) {
             EXPECT_NEAR(n->getScaleX(), 1.5f, 1e-6f);
             EXPECT_NEAR(n->getScaleY(), 1.5f, 1e-6f);
         }},
        {"scale to, per axis, end", [](Node* n) { n->setScale(0.3f, 0.7f); },
         [] { return ScaleTo::create(1, 2.1f, -0.9f); }, 1.f,
         [](Node* n) {
             // Exact, because start plus difference can miss the requested float by a rounding
             // step; the end has to be the given value itself.
             EXPECT_EQ(n->getScaleX(), 2.1f);
             EXPECT_EQ(n->getScaleY(), -0.9f);
         }},
        {"scale by, per axis", [](Node* n) { n->setScale(2, 3); }, [] { return ScaleBy::create(1, 2, 0.5f); }, 1.f,
         [](Node* n) {
             // The factors multiply the start scale on each axis: 2 * 2 and 3 * 0.5.
             EXPECT_EQ(n->getScaleX(), 4.f);
             EXPECT_EQ(n->getScaleY(), 1.5f);
         }},
        {"fade to, rounded", [](Node* n) { n->setOpacity(255); }, [] { return FadeTo::create(1, 100); }, 0.5f,
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 178); }},  // 177.5
        {"fade out, one frame", [](Node* n) { n->setOpacity(255); }, [] { return FadeOut::create(1); },
         1.f / 60.f, [](Node* n) { EXPECT_EQ(n->getOpacity(), 251); }},  // 250.75
        {"fade in, end", [](Node* n) { n->setOpacity(3); }, [] { return FadeIn::create(1); }, 1.f,
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        {"fade, overshoot clamps", [](Node* n) { n->setOpacity(200); }, [] { return FadeTo::create(1, 250); },
         1.5f, [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        {"tint to", [](Node* n) { n->setColor(Color3B::white()); }, [] { return TintTo::create(1, 0, 128, 255); },
         0.5f, [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(128, 192, 255)); }},
        {"tint by, clamped", [](Node* n) { n->setColor({200, 200, 200}); },
         [] { return TintBy::create(1, -100, 100, 0); }, 1.f,
         [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(100, 255, 200)); }},
        {"spline, Catmull-Rom middle of the first segment", at(7, 7),
         [square] { return CardinalSplineTo::create(1, square, 0.f); }, 1.f / 6.f, pos(50, -6.25f)},
        {"spline, full tension is straight", at(7, 7), [square] { return CardinalSplineTo::create(1, square, 1.f); },
         1.f / 6.f, pos(50, 0)},
        {"spline, through a point", at(7, 7), [square] { return CardinalSplineTo::create(1, square, 0.3f); },
         2.f / 3.f, pos(100, 100)},
        {"spline, end", at(7, 7), [square] { return CardinalSplineTo::create(1, square, 0.3f); }, 1.f,
         exactPos(0, 100)},
        {"spline to, reversed", at(7, 7), [square] { return CardinalSplineTo::create(1, square, 0.3f)->reverse(); },
         1.f / 3.f, pos(100, 100)},
        {"spline by, offsets from the start", at(10, 20),
         [square] { return CardinalSplineBy::create(1, square, 0.f); }, 1.f / 3.f, pos(110, 20)},
        {"place", at(1, 1), [] { return Place::create({30, 40}); }, 1.f, exactPos(30, 40)},
        {"hide", [](Node* n) { n->setVisible(true); }, [] { return Hide::create(); }, 1.f,
         [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
        {"show", [](Node* n) { n->setVisible(false); }, [] { return Show::create(); }, 1.f,
         [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
        {"toggle", [](Node* n) { n->setVisible(false); }, [] { return ToggleVisibility::create(); }, 1.f,
         [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::Harness h;
        // The node stays outside the scene; setProgress needs no frame loop. A progress of 1.5, as
        // in the clamped fade, can be set directly this way.
        Node* n = Node::create();
        c.setup(n);
        FiniteTimeAction* a = c.make();
        ASSERT_NE(a, nullptr);
        setProgress(a, n, c.t);
        c.check(n);
    }
}

// Two actions change the position in the same frames, so each has to add its own change and not
// write an absolute position over the other's. At half time x is 30 from the move, and y is 30
// plus the hop's top of 20.
TEST(IntervalActions, RelativeMovesStack) {
    test::Harness h;
    Node* n = addNode(h);
    n->runAction(MoveBy::create(1, {60, 0}));
    n->runAction(JumpBy::create(1, {0, 60}, 20, 1));
    h.step(30);
    expectNear(n->getPosition(), {30, 50});
    h.step(30);
    EXPECT_EQ(n->getPosition(), Vec2(60, 60));
}

TEST(IntervalActions, ReverseUndoesAndCloneRepeats) {
    // Run forward then reversed: the node is back where it began. A clone does what the
    // original does.
    struct Case {
        const char* what;
        std::function<FiniteTimeAction*()> make;
    };
    // The longest cases, the sequence and the repeat, last 0.6 s, so 60 frames finish each one
    // with room to spare.
    const Case cases[] = {
        {"move by", [] { return MoveBy::create(0.5, {40, -20}); }},
        {"jump by", [] { return JumpBy::create(0.5, {40, 10}, 30, 2); }},
        {"rotate by", [] { return RotateBy::create(0.5, 270); }},
        {"scale by", [] { return ScaleBy::create(0.5, 2, 4); }},
        {"tint by", [] { return TintBy::create(0.5, -50, 20, -10); }},
        {"fade out", [] { return FadeOut::create(0.5); }},
        {"hide", [] { return Hide::create(); }},
        {"toggle", [] { return ToggleVisibility::create(); }},
        {"spline by", [] { return CardinalSplineBy::create(0.5, {{0, 0}, {50, 80}, {-30, 20}}, 0.2f); }},
        {"eased move", [] { return EaseBackOut::create(MoveBy::create(0.5, {40, 40})); }},
        {"sequence",
         [] { return Sequence::create(MoveBy::create(0.25, {10, 0}), RotateBy::create(0.25, 45), ScaleBy::create(0.1, 3)); }},
        {"spawn", [] { return Spawn::create(MoveBy::create(0.5, {10, 0}), RotateBy::create(0.2, 45)); }},
        {"repeat", [] { return Repeat::create(Sequence::create(MoveBy::create(0.1, {5, 0}), JumpBy::create(0.1, {0, 5}, 9, 1)), 3); }},
        {"delay", [] { return DelayTime::create(0.3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::Harness h;
        // Position and colour start away from the defaults, so an undo that merely reset the node
        // would be noticed. The colours also leave room for the tint: 100 - 50, 150 + 20 and 200 -
        // 10 all stay in range, while a clamped channel could not be undone by the opposite
        // change.
        auto prepare = [&h] {
            Node* n = addNode(h);
            n->setPosition(10, 10);
            n->setColor({100, 150, 200});
            return n;
        };
        Node* n = prepare();
        FiniteTimeAction* forward = c.make();
        ASSERT_NE(forward, nullptr);
        // The reverse is taken before the forward action has run, so it has to come from the
        // action's parameters and not from anything recorded while running.
        FiniteTimeAction* backward = forward->reverse();
        ASSERT_NE(backward, nullptr);
        RefGuard keepBackward(backward);  // outlives the frames before it runs
        EXPECT_DOUBLE_EQ(backward->getDuration(), forward->getDuration());
        // The twin starts from the same state and runs the clone in the same frames as the
        // original, so any difference after them comes from the clone.
        Node* twin = prepare();
        twin->runAction(forward->clone());
        n->runAction(forward);
        h.step(60);
        expectNear(twin->getPosition(), n->getPosition());
        EXPECT_NEAR(twin->getRotation(), n->getRotation(), 1e-3f);
        EXPECT_NEAR(twin->getScaleX(), n->getScaleX(), 1e-5f);
        EXPECT_EQ(twin->getColor(), n->getColor());
        EXPECT_EQ(twin->getOpacity(), n->getOpacity());
        EXPECT_EQ(twin->isVisible(), n->isVisible());
        // Starts from whatever the forward run left behind; only an exact inverse gets back to the
        // prepared state.
        n->runAction(backward);
        h.step(60);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        expectNear(n->getPosition(), {10, 10});
        EXPECT_NEAR(n->getRotation(), 0.f, 1e-3f);
        EXPECT_NEAR(n->getScaleX(), 1.f, 1e-5f);
        EXPECT_NEAR(n->getScaleY(), 1.f, 1e-5f);
        EXPECT_EQ(n->getColor(), Color3B(100, 150, 200));
        // prepare() leaves opacity and visibility alone, so 255 and visible are the values of a
        // new node. Fade out and hide must return to them.
        EXPECT_EQ(n->getOpacity(), 255);
        EXPECT_TRUE(n->isVisible());
    }
}

TEST(IntervalActions, SpawnReverseEndsTogether) {
    // The shorter part of a reversed spawn waits, so it undoes itself at the end.
    test::Harness h;
    Node* n = addNode(h);
    auto* spawn = Spawn::create(MoveBy::create(1.0, {60, 0}), RotateBy::create(0.5, 90));
    // Both halves last 1 s, the length of the longer child. Going forward, the rotation is done
    // after 0.5 s and holds at 90 until the second half begins.
    n->runAction(Sequence::create(spawn, spawn->reverse()));
    h.step(60);
    EXPECT_EQ(n->getRotation(), 90.f);
    // A quarter into the reversed half, the move has gone back from 60 to 45 while the rotation
    // still waits. At three quarters the rotation is half undone, at 45, and both reach 0 on the
    // last frame.
    h.step(15);
    EXPECT_EQ(n->getRotation(), 90.f);
    EXPECT_NEAR(n->getPositionX(), 45.f, 1e-3f);
    h.step(30);
    EXPECT_NEAR(n->getRotation(), 45.f, 1e-3f);
    h.step(15);
    EXPECT_NEAR(n->getRotation(), 0.f, 1e-4f);
    EXPECT_NEAR(n->getPositionX(), 0.f, 1e-4f);
}

// Input that cannot make a meaningful action gives null at creation, so a caller can test the
// result before running it.
TEST(IntervalActions, FactoriesRefuseBadInput) {
    test::Harness h;
    EXPECT_EQ(CardinalSplineTo::create(1, {}, 0), nullptr);
    EXPECT_EQ(CardinalSplineBy::create(1, {}, 0), nullptr);
    EXPECT_EQ(JumpBy::create(1, {1, 1}, 10, -1), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    // A typed null, as a factory that refused its input would return it. One null child makes the
    // whole spawn null; it is not quietly left out.
    FiniteTimeAction* failed = nullptr;
    EXPECT_EQ(Spawn::create(MoveBy::create(1, {1, 1}), failed), nullptr);
    EXPECT_EQ(RotateTo::create(1, NAN), nullptr);
    // Scaling by 0 is accepted going forward, but its inverse would need a factor of 1 / 0, so
    // there is no reverse.
    EXPECT_EQ(ScaleBy::create(1, 0.f)->reverse(), nullptr);
    // Negative durations count as zero: the action finishes on its first step.
    Node* n = addNode(h);
    // The duration is clamped when the action is made, so getDuration already reports 0 before it
    // runs. A single frame then has to put the node exactly on the target.
    auto* move = MoveTo::create(-1, {5, 5});
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->getDuration(), 0.0);
    n->runAction(move);
    h.step();
    EXPECT_EQ(n->getPosition(), Vec2(5, 5));
}
