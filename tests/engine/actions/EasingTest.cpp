// Easing curves through their wrappers, their reverses, and easings over containers.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/actions/Easing.h"
#include "tests/engine/actions/ActionTestUtil.h"

using namespace eng;
using actiontest::addNode;
using actiontest::setProgress;

namespace {

using EaseMaker = std::function<ActionEase*(ActionInterval*)>;

// One row of the curve table: make wraps whatever inner action it is given, so the same row serves
// a plain move, a sequence or a spawn. The name is both the lookup key and the label in failure
// messages.
struct NamedEase {
    const char* name;
    EaseMaker make;
    bool exactReverse;  // reverse plays the same curve backwards
};

// Built on the first call and kept until the program ends, so the references that ease() hands out
// stay valid.
const std::vector<NamedEase>& allEases() {
    // In2 and Out2 are the two rows without an exact reverse. Played backwards, t^2 would need 1 -
    // (1 - t)^2, which is 0.4375 at t 0.25, while Out2 gives 0.5 there. The in-out rate curves are
    // symmetric about their middle, so they are their own exact reverse.
    static const std::vector<NamedEase> eases = {
        {"In2", [](ActionInterval* a) { return EaseIn::create(a, 2); }, false},
        {"Out2", [](ActionInterval* a) { return EaseOut::create(a, 2); }, false},
        {"InOut2", [](ActionInterval* a) { return EaseInOut::create(a, 2); }, true},
        {"InOut3", [](ActionInterval* a) { return EaseInOut::create(a, 3); }, true},
        {"SineIn", [](ActionInterval* a) { return EaseSineIn::create(a); }, true},
        {"SineOut", [](ActionInterval* a) { return EaseSineOut::create(a); }, true},
        {"SineInOut", [](ActionInterval* a) { return EaseSineInOut::create(a); }, true},
        {"ExpoIn", [](ActionInterval* a) { return EaseExponentialIn::create(a); }, true},
        {"ExpoOut", [](ActionInterval* a) { return EaseExponentialOut::create(a); }, true},
        {"ExpoInOut", [](ActionInterval* a) { return EaseExponentialInOut::create(a); }, true},
        {"BackIn", [](ActionInterval* a) { return EaseBackIn::create(a); }, true},
        {"BackOut", [](ActionInterval* a) { return EaseBackOut::create(a); }, true},
        {"BackInOut", [](ActionInterval* a) { return EaseBackInOut::create(a); }, true},
        {"ElasticIn", [](ActionInterval* a) { return EaseElasticIn::create(a); }, true},
        {"ElasticOut", [](ActionInterval* a) { return EaseElasticOut::create(a); }, true},
        {"ElasticInOut", [](ActionInterval* a) { return EaseElasticInOut::create(a); }, true},
        {"ElasticOut0.5", [](ActionInterval* a) { return EaseElasticOut::create(a, 0.5f); }, true},
        {"BounceIn", [](ActionInterval* a) { return EaseBounceIn::create(a); }, true},
        {"BounceOut", [](ActionInterval* a) { return EaseBounceOut::create(a); }, true},
        {"BounceInOut", [](ActionInterval* a) { return EaseBounceInOut::create(a); }, true},
        {"QuadIn", [](ActionInterval* a) { return EaseQuadraticIn::create(a); }, true},
        {"QuadOut", [](ActionInterval* a) { return EaseQuadraticOut::create(a); }, true},
        {"QuadInOut", [](ActionInterval* a) { return EaseQuadraticInOut::create(a); }, true},
        {"CubicIn", [](ActionInterval* a) { return EaseCubicIn::create(a); }, true},
        {"CubicOut", [](ActionInterval* a) { return EaseCubicOut::create(a); }, true},
        {"CubicInOut", [](ActionInterval* a) { return EaseCubicInOut::create(a); }, true},
    };
    return eases;
}

// Looks a row up by the text of its name. An unknown name marks the test as failed, then returns
// the first row so that the caller still holds a valid reference and can run on.
const NamedEase& ease(const char* name) {
    for (const NamedEase& e : allEases())
        if (std::string(e.name) == name) return e;
    ADD_FAILURE() << "no ease " << name;
    return allEases().front();
}

// The eased progress, read off a node moved from 0 to 1000 along x.
float easedAt(const EaseMaker& make, float t) {
    // The node needs no scene, because setProgress starts and updates the action directly. It
    // begins at x 0, so x / 1000 is the curve's output. Values outside 0 to 1 come through as
    // well: BackIn at 0.5 leaves the node near x -87.7.
    Node* n = Node::create();
    ActionEase* e = make(MoveBy::create(1.0, {1000, 0}));
    setProgress(e, n, t);
    return n->getPositionX() / 1000.f;
}

}  // namespace

TEST(Easing, ValuesAtChosenTimes) {
    test::Harness h;
    struct Case {
        const char* ease;
        float t, expected;
    };
    // Some values by hand: InOut2 at 0.75 is 1 - 0.5 * 0.5^2 = 0.875, ExpoIn at 0.5 is 2^-5 =
    // 0.03125, and BounceOut at 0.2 is 7.5625 * 0.04 = 0.3025. BounceIn at 0.5 is one minus
    // BounceOut at 0.5, 1 - 0.765625.
    const Case cases[] = {
        {"In2", 0.5f, 0.25f},          {"Out2", 0.25f, 0.5f},         {"InOut2", 0.25f, 0.125f},
        {"InOut2", 0.75f, 0.875f},     {"SineIn", 0.5f, 0.2928932f},  {"SineOut", 0.5f, 0.7071068f},
        {"SineInOut", 0.25f, 0.1464466f}, {"ExpoIn", 0.5f, 0.03125f},  {"ExpoOut", 0.5f, 0.96875f},
        {"ExpoInOut", 0.25f, 0.015625f}, {"ExpoInOut", 0.75f, 0.984375f},
        {"BackIn", 0.5f, -0.0876975f}, {"BackOut", 0.5f, 1.0876975f}, {"BackInOut", 0.25f, -0.0996818f},
        {"ElasticIn", 0.5f, -0.015625f}, {"ElasticOut", 0.5f, 1.015625f},
        {"ElasticInOut", 0.25f, -0.0078125f}, {"ElasticInOut", 0.75f, 1.0078125f},
        {"BounceOut", 0.5f, 0.765625f}, {"BounceOut", 0.2f, 0.3025f}, {"BounceIn", 0.5f, 0.234375f},
        {"BounceInOut", 0.25f, 0.1171875f}, {"QuadIn", 0.5f, 0.25f}, {"QuadOut", 0.5f, 0.75f},
        {"QuadInOut", 0.25f, 0.125f},  {"QuadInOut", 0.75f, 0.875f},   {"CubicIn", 0.5f, 0.125f},
        {"CubicOut", 0.5f, 0.875f},    {"CubicInOut", 0.25f, 0.0625f}, {"CubicInOut", 0.75f, 0.9375f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ease << " at " << c.t);
        EXPECT_NEAR(easedAt(ease(c.ease).make, c.t), c.expected, 2e-5f);
    }
}

TEST(Easing, EveryCurveStartsAndEndsExactlyAndRunsOverFrames) {
    test::Harness h;
    for (const NamedEase& e : allEases()) {
        SCOPED_TRACE(e.name);
        // The comparison is exact on purpose of the ends: a bare 2^(10 * (t - 1)) is still about
        // 0.001 at t 0, so a curve like that has to treat its ends separately or the node would
        // jump at the start.
        EXPECT_EQ(easedAt(e.make, 0.f), 0.f);
        EXPECT_EQ(easedAt(e.make, 1.f), 1.f);
        Node* n = addNode(h);
        n->runAction(e.make(MoveBy::create(0.5, {1000, 0})));
        // Half a second is 30 frames. After 29 the action must still be running, and the 30th must
        // both finish it and leave the node exactly on its end.
        h.step(29);
        EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
        h.step(1);
        EXPECT_EQ(n->getPositionX(), 1000.f);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    }
}

TEST(Easing, ReversePlaysTheCurveBackwards) {
    // Reversed, the node passes at t where the forward run was at 1 - t.
    test::Harness h;
    for (const NamedEase& e : allEases()) {
        SCOPED_TRACE(e.name);
        // For SineIn at t 0.5, the forward run stands at 292.9. The backward run starts at 1000
        // and has covered 707.1 by then, the SineOut value, so it stands at 292.9 too.
        ActionEase* forward = e.make(MoveBy::create(1.0, {1000, 0}));
        ActionEase* backward = forward->reverse();
        // The next line dereferences backward, so a null has to end the test here.
        ASSERT_NE(backward, nullptr);
        EXPECT_EQ(backward->getDuration(), 1.0);
        // The same two actions are started again for each time, on fresh nodes, so startWithTarget
        // must take its start values anew and carry nothing over from the previous target.
        for (float t : {0.1f, 0.3f, 0.5f, 0.8f}) {
            Node* a = Node::create();
            setProgress(forward, a, 1.f - t);
            Node* b = Node::create();
            // The backward move is relative, so its node has to begin where the forward one ends.
            b->setPosition(1000, 0);
            setProgress(backward, b, t);
            if (e.exactReverse) {
                EXPECT_NEAR(b->getPositionX(), a->getPositionX(), 0.05f) << "t " << t;
            } else {
                // The rate pair stands in for the reversed curve: same ends, same side.
                EXPECT_GT(b->getPositionX(), 0.f);
                EXPECT_LT(b->getPositionX(), 1000.f);
            }
        }
        // A wrapper over an action without a reverse has none either.
        EXPECT_EQ(e.make(MoveTo::create(1.0, {1, 1}))->reverse(), nullptr);
    }
}

// Whole rates are multiplied out and the roots taken directly; the curves stay the powers.
TEST(Easing, RateCurvesAreThePowersOfTheirRate) {
    const float rates[] = {1.f, 2.f, 3.f, 4.f, 7.f, 0.5f, 2.5f};
    for (float rate : rates) {
        SCOPED_TRACE(rate);
        // Multiples of 1/64 are exact in float, so the samples include 0, 0.5 and 1 themselves:
        // both ends and the joint of the in-out curve.
        for (int i = 0; i <= 64; ++i) {
            float t = i / 64.f;
            EXPECT_NEAR(easing::rateIn(t, rate), std::pow(t, rate), 2e-7f) << t;
            EXPECT_NEAR(easing::rateOut(t, rate), std::pow(t, 1.f / rate), 2e-7f) << t;
            float u = 2.f * t;
            // Two half-size curves joined at u = 1, where both forms give 0.5. With rate 2 and t
            // 0.75, u is 1.5 and the result is 1 - 0.5 * 0.25 = 0.875.
            float inOut = u < 1.f ? 0.5f * std::pow(u, rate) : 1.f - 0.5f * std::pow(2.f - u, rate);
            EXPECT_NEAR(easing::rateInOut(t, rate), inOut, 2e-7f) << t;
        }
    }
}

TEST(Easing, BadParametersGiveNoAction) {
    test::Harness h;
    // rateOut raises to 1 / rate, which a rate of 0 leaves undefined, and a negative rate sends
    // the power to infinity at t 0. Such input gives null instead of an action.
    EXPECT_EQ(EaseIn::create(MoveBy::create(1, {1, 0}), 0.f), nullptr);
    EXPECT_EQ(EaseOut::create(MoveBy::create(1, {1, 0}), -1.f), nullptr);
    EXPECT_EQ(EaseElasticOut::create(MoveBy::create(1, {1, 0}), 0.f), nullptr);
    EXPECT_EQ(EaseSineIn::create(nullptr), nullptr);
}

TEST(Easing, OverContainersEachInstantRunsOnce) {
    // Overshooting curves cross the point of the instant child back and forth.
    test::Harness h;
    struct Case {
        const char* ease;
        double split;  // where the call sits in the 1 s timeline
    };
    // ElasticOut overshoots 1 early and is back down at 0.875 by t 0.3, below its split of 0.9, so
    // it passes the call point more than once. BackIn starts by going below 0, before the
    // sequence's own start.
    const Case cases[] = {{"ElasticOut", 0.9}, {"BackOut", 0.95}, {"BackIn", 0.02}, {"BounceOut", 0.7},
                          {"InOut3", 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ease);
        Node* n = addNode(h);
        int calls = 0;
        // The two moves use different axes, so ending at (100, 100) shows that each part was
        // applied in full and that going back and forth added nothing twice.
        auto* seq = Sequence::create(MoveBy::create(c.split, {100, 0}), CallFunc::create([&] { ++calls; }),
                                     MoveBy::create(1.0 - c.split, {0, 100}));
        n->runAction(ease(c.ease).make(seq));
        h.step(60);
        EXPECT_EQ(calls, 1);
        EXPECT_NEAR(n->getPositionX(), 100.f, 1e-3f);
        EXPECT_NEAR(n->getPositionY(), 100.f, 1e-3f);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    }

    // An eased repeat runs its body the given number of times and adds up its moves.
    Node* n = addNode(h);
    int calls = 0;
    n->runAction(EaseInOut::create(
        Repeat::create(Sequence::create(MoveBy::create(0.25, {10, 0}), CallFunc::create([&] { ++calls; })), 4), 2));
    // Four bodies of 0.25 s make 1 s. The ease gives 0.5 at half time, which is exactly the end of
    // the second body, so its call must already have run and x is 2 * 10.
    h.step(30);
    EXPECT_EQ(calls, 2);
    EXPECT_NEAR(n->getPositionX(), 20.f, 1e-3f);
    h.step(30);
    EXPECT_EQ(calls, 4);
    EXPECT_NEAR(n->getPositionX(), 40.f, 1e-3f);

    // An eased spawn: the shorter child finishes early, once.
    Node* m = addNode(h);
    int spawnCalls = 0;
    m->runAction(EaseBackOut::create(Spawn::create(MoveBy::create(1.0, {100, 0}), RotateBy::create(0.5, 90),
                                                   CallFunc::create([&] { ++spawnCalls; }))));
    h.step(60);
    EXPECT_EQ(spawnCalls, 1);
    // Rotation and x are compared exactly: although BackOut goes past 1 on the way, both children
    // must settle on their end values.
    EXPECT_EQ(m->getRotation(), 90.f);
    EXPECT_EQ(m->getPositionX(), 100.f);
}
