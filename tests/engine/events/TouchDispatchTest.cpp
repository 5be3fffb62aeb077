/*
 * Drives touches and a back key through the engine's event dispatcher and checks who is served, in
 * what order and for which phases. Each test builds a Harness, hangs nodes in its scene, registers
 * listeners that write into a local log, sends input through the harness and compares the log. The
 * dispatcher is reached through the engine singleton, while the log and nodes belong to one test.
 * Tests that depend on a node really dying first step a frame, so that the scene holds the last
 * reference.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/Harness.h"

using eng::EventListenerTouchOneByOne;
using eng::Node;
using eng::Vec2;

namespace {

eng::EventDispatcher& dispatcher() { return eng::Engine::getInstance().getEventDispatcher(); }

// A listener that logs its name for every phase and claims (and swallows) as told.
EventListenerTouchOneByOne* logger(std::vector<std::string>& log, const std::string& name, bool claims = true,
                                   bool swallow = false) {
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(swallow);
    // The log is held by reference and must outlive every touch sent to this listener; the name
    // and the claim are copies, since the handlers run after this function has returned.
    l->onTouchBegan = [&log, name, claims](eng::Touch*, eng::Event*) {
        log.push_back(name + ":began");
        // The return value is the claim: after false, neither the move nor the end of this touch
        // reaches the listener.
        return claims;
    };
    l->onTouchMoved = [&log, name](eng::Touch*, eng::Event*) { log.push_back(name + ":moved"); };
    l->onTouchEnded = [&log, name](eng::Touch*, eng::Event*) { log.push_back(name + ":ended"); };
    l->onTouchCancelled = [&log, name](eng::Touch*, eng::Event*) { log.push_back(name + ":cancelled"); };
    return l;
}

// Keeps the names of listeners that were asked, in order: "top:began" gives "top", while
// "top:ended" is dropped. The length test comes first so that the subtraction cannot wrap on short
// entries.
std::vector<std::string> began(const std::vector<std::string>& log) {
    std::vector<std::string> out;
    for (const auto& s : log)
        if (s.size() > 6 && s.compare(s.size() - 6, 6, ":began") == 0) out.push_back(s.substr(0, s.size() - 6));
    return out;
}

// The returned pointer is borrowed: the parent holds a reference, and the pool holds another until
// a frame is stepped.
Node* addNode(Node* parent, int z, const std::string& name) {
    Node* n = Node::create();
    parent->addChild(n, z, name);
    return n;
}

}  // namespace

// No listener here claims the touch, so a single tap asks every one of them and the log shows the
// full order.
TEST(TouchDispatch, ServingOrder) {
    test::Harness h;
    std::vector<std::string> log;
    // Scene graph: back (z 0) with child backChild; front (z 1); under (z -1) drawn before
    // its parent; sibling order by arrival within a z.
    Node* back = addNode(h.scene(), 0, "back");
    Node* backChild = addNode(back, 0, "backChild");
    Node* under = addNode(back, -1, "under");
    Node* front = addNode(h.scene(), 1, "front");
    // Shares z 1 with "front" but arrives later, so it is drawn above it and served before it.
    Node* frontTwin = addNode(h.scene(), 1, "frontTwin");

    for (Node* n : {back, backChild, under, front, frontTwin})
        dispatcher().addEventListenerWithSceneGraphPriority(logger(log, n->getName(), false), n);
    dispatcher().addEventListenerWithFixedPriority(logger(log, "fixed-4", false), -4);
    // Registered after -4 but served first: fixed priorities run from the lowest number up, those
    // below zero before the scene graph and those above zero after it.
    dispatcher().addEventListenerWithFixedPriority(logger(log, "fixed-1000", false), -1000);
    dispatcher().addEventListenerWithFixedPriority(logger(log, "fixed-5", false), -5);
    dispatcher().addEventListenerWithFixedPriority(logger(log, "fixed+1", false), 1);
    // Same place: the one registered last is served first.
    dispatcher().addEventListenerWithFixedPriority(logger(log, "fixed-4-later", false), -4);
    // Registered last of all, yet it only passes "front" on the same node. "frontTwin" still comes
    // before it, because the node's place in the scene counts before the order of registration.
    dispatcher().addEventListenerWithSceneGraphPriority(logger(log, "front-later", false), front);

    h.tap({10, 10});
    EXPECT_EQ(began(log), (std::vector<std::string>{"fixed-1000", "fixed-5", "fixed-4-later", "fixed-4", "frontTwin",
                                                    "front-later", "front", "backChild", "back", "under",
                                                    "fixed+1"}));
}

// The bottom listener always claims and swallows; only the top one varies. In the third case the
// top has swallowing on but does not claim, and the touch still reaches the bottom: swallowing
// takes effect only together with a claim.
TEST(TouchDispatch, SwallowingAndClaiming) {
    struct Case {
        const char* what;
        bool topClaims, topSwallows;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"claim and swallow stops the touch", true, true, {"top:began", "top:ended"}},
        {"claim without swallowing lets it on", true, false,
         {"top:began", "bottom:began", "top:ended", "bottom:ended"}},
        {"no claim: only the claimer follows", false, true, {"top:began", "bottom:began", "bottom:ended"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new harness and log for each case, so that the expected list describes exactly one
        // tap.
        test::Harness h;
        std::vector<std::string> log;
        Node* bottom = addNode(h.scene(), 0, "bottom");
        Node* top = addNode(h.scene(), 1, "top");
        dispatcher().addEventListenerWithSceneGraphPriority(logger(log, "bottom", true, true), bottom);
        dispatcher().addEventListenerWithSceneGraphPriority(logger(log, "top", c.topClaims, c.topSwallows), top);
        // A tap is a press and a release without a move, hence no "moved" entries. With two
        // claimers both get the press before either gets the release.
        h.tap({1, 1});
        EXPECT_EQ(log, c.expected);
    }
}

// The claim made at the press outlasts the disabling, so a listener that has begun a touch also
// sees its end and is not left half way.
TEST(TouchDispatch, DisabledListenerFollowsItsClaimedTouchButClaimsNothingNew) {
    test::Harness h;
    std::vector<std::string> log;
    Node* n = addNode(h.scene(), 0, "n");
    auto* l = logger(log, "n");
    dispatcher().addEventListenerWithSceneGraphPriority(l, n);
    h.down({5, 5});
    l->setEnabled(false);
    h.move({6, 6});
    h.up({6, 6});
    // A fresh touch after the disabling adds nothing to the log.
    h.tap({5, 5}, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"n:began", "n:moved", "n:ended"}));
    // Disabling is not removal: the listener keeps its registration.
    EXPECT_TRUE(l->isRegistered());
}

TEST(TouchDispatch, EachFingerOnItsOwn) {
    test::Harness h;
    std::vector<std::string> log;
    Node* n = addNode(h.scene(), 0, "n");
    int claims = 0;
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(true);
    l->onTouchBegan = [&](eng::Touch* t, eng::Event*) {
        log.push_back("began" + std::to_string(t->getID()));
        // The increment comes after the comparison: finger 0 sees 0 and is claimed, finger 1 sees
        // 1 and is refused.
        return claims++ == 0;  // claims only the first finger
    };
    l->onTouchEnded = [&](eng::Touch* t, eng::Event*) { log.push_back("ended" + std::to_string(t->getID())); };
    dispatcher().addEventListenerWithSceneGraphPriority(l, n);
    h.down({1, 1}, 0);
    h.down({2, 2}, 1);
    // The refused finger lifts first and logs nothing. Finger 0 still gets its end afterwards, so
    // the claim is kept per touch and not per listener.
    h.up({2, 2}, 1);
    h.up({1, 1}, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"began0", "began1", "ended0"}));
}

TEST(TouchDispatch, ListenerAddedDuringDispatchWaitsForTheNextTouch) {
    test::Harness h;
    std::vector<std::string> log;
    Node* low = addNode(h.scene(), 0, "low");
    Node* high = addNode(h.scene(), 1, "high");
    auto* adder = EventListenerTouchOneByOne::create();
    adder->onTouchBegan = [&](eng::Touch*, eng::Event*) {
        log.push_back("adder:began");
        // The size is 1 only on the first tap, right after the push above, so the listener is
        // added once. On the second tap the log already holds two entries.
        if (log.size() == 1) dispatcher().addEventListenerWithSceneGraphPriority(logger(log, "added", false), low);
        // Leaving the touch unclaimed lets it travel on to "low", where the new listener would
        // show up at once if it took part in the current dispatch.
        return false;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(adder, high);
    h.tap({1, 1});
    h.tap({1, 1});
    EXPECT_EQ(began(log), (std::vector<std::string>{"adder", "adder", "added"}));
}

TEST(TouchDispatch, NodeRemovedFromItsOwnTouchHandler) {
    test::Harness h;
    std::vector<std::string> log;
    Node* n = addNode(h.scene(), 0, "n");
    Node* child = addNode(n, 0, "child");
    // Only the began handler is replaced below. The logging ones for move, end and cancel stay, so
    // a later phase that still got through would appear in the log.
    auto* l = logger(log, "child");
    l->onTouchBegan = [&, child](eng::Touch*, eng::Event* e) {
        log.push_back("child:began");
        EXPECT_EQ(e->getCurrentTarget(), child);
        n->removeFromParent();  // the node and its child lose their last reference here
        child->setPosition(1, 1);  // still alive until the handler returns
        // Claims the touch even though the listener's node has just left the scene, so the release
        // has a claimer on record that must not be called.
        return true;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(l, child);
    h.step();  // the pool lets go: the scene holds the only reference
    // Without this the removal in the handler would not drop the last reference, and the test
    // would prove nothing about a node dying during its own dispatch.
    ASSERT_EQ(n->getReferenceCount(), 1u);
    h.tap({0, 0});
    h.step();
    // The listener went with the node: the end of the touch reaches nobody.
    EXPECT_EQ(log, (std::vector<std::string>{"child:began"}));
    EXPECT_EQ(dispatcher().getListenerCount(), 0u);
}

// A listener served first removes, with their nodes gone for good, listeners still to be
// served in the same dispatch, a fixed one among them: those are not called, and the
// dispatch goes on safely to the rest.
TEST(TouchDispatch, ListenersRemovedDuringADispatchAreNotServed) {
    test::Harness h;
    std::vector<std::string> log;
    Node* doomed = addNode(h.scene(), 0, "doomed");
    dispatcher().addEventListenerWithSceneGraphPriority(logger(log, "doomed", false), doomed);
    dispatcher().addEventListenerWithSceneGraphPriority(logger(log, "kept", false), addNode(h.scene(), 1, "kept"));
    EventListenerTouchOneByOne* fixed = logger(log, "fixed", false);
    // Priority 5 places it after the scene graph, so it is still waiting when the remover runs.
    dispatcher().addEventListenerWithFixedPriority(fixed, 5);
    auto* remover = EventListenerTouchOneByOne::create();
    remover->onTouchBegan = [&](eng::Touch*, eng::Event*) {
        log.push_back("remover:began");
        // The second tap calls this handler again, when the node is gone and the fixed listener
        // has been removed. The pointer, captured by reference and cleared below, keeps both from
        // being used twice.
        if (doomed == nullptr) return false;
        doomed->removeFromParent();  // its last reference: node and listener go
        doomed = nullptr;
        dispatcher().removeEventListener(fixed);
        return false;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(remover, addNode(h.scene(), 2, "remover"));
    // Lets the pool drop its references, so that the removal in the handler really destroys the
    // node.
    h.step();
    h.tap({0, 0});
    EXPECT_EQ(began(log), (std::vector<std::string>{"remover", "kept"}));
    EXPECT_EQ(dispatcher().getListenerCount(), 2u);
    h.tap({0, 0});
    // The log is not cleared between the taps, so the second adds the same two names again.
    EXPECT_EQ(began(log), (std::vector<std::string>{"remover", "kept", "remover", "kept"}));
}

TEST(TouchDispatch, SceneGraphListenerServesOnlyInTheRunningScene) {
    test::Harness h;
    std::vector<std::string> log;
    Node* n = Node::create();
    // The node spends time outside the scene both before and after the middle tap; this reference
    // keeps it alive until the release at the end.
    n->retain();
    dispatcher().addEventListenerWithSceneGraphPriority(logger(log, "n"), n);
    h.tap({0, 0});
    h.scene()->addChild(n);
    h.tap({0, 0});
    n->removeFromParentAndCleanup(false);  // kept, listener kept, but not served
    h.tap({0, 0});
    // Three taps, one entry: only the middle one found the node in the running scene.
    EXPECT_EQ(began(log), (std::vector<std::string>{"n"}));
    n->release();
}

TEST(KeyDispatch, BackKeyOnRelease) {
    test::Harness h;
    std::vector<std::string> log;
    Node* n = addNode(h.scene(), 0, "n");
    auto* k = eng::EventListenerKeyboard::create();
    k->onKeyPressed = [&](eng::KeyCode key, eng::Event*) {
        if (key == eng::KeyCode::Back) log.push_back("pressed");
    };
    k->onKeyReleased = [&](eng::KeyCode key, eng::Event*) {
        if (key == eng::KeyCode::Back) log.push_back("released");
    };
    dispatcher().addEventListenerWithSceneGraphPriority(k, n);
    // One call sends both halves of the key press, each reaching its own handler.
    h.back();
    EXPECT_EQ(log, (std::vector<std::string>{"pressed", "released"}));
}
