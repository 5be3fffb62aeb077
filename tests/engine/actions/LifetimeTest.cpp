// Nodes removed from inside their own actions, and the action-manager controls on a node.
#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "tests/engine/actions/ActionTestUtil.h"

using namespace eng;
using actiontest::addNode;

namespace {

// Notes its own destruction.
class TrackedNode : public Node {
public:
    explicit TrackedNode(bool* destroyed = nullptr) : _destroyed(destroyed) {}
    ~TrackedNode() override {
        if (_destroyed) *_destroyed = true;
    }

private:
    bool* _destroyed;
};

}  // namespace

TEST(ActionLifetime, NodeRemovedByItsOwnActionIsDestroyedSafely) {
    struct Case {
        const char* what;
        FiniteTimeAction* (*remover)(Node* self);
    };
    const Case cases[] = {
        {"call func", [](Node* self) -> FiniteTimeAction* { return CallFunc::create([self] { self->removeFromParent(); }); }},
        {"call func n", [](Node*) -> FiniteTimeAction* { return CallFuncN::create([](Node* n) { n->removeFromParent(); }); }},
        {"remove self", [](Node*) -> FiniteTimeAction* { return RemoveSelf::create(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::Harness h;
        bool destroyed = false;
        auto* n = eng::create<TrackedNode>(&destroyed);
        h.scene()->addChild(n);
        // A child with actions of its own: cleanup stops them too.
        Node* child = Node::create();
        child->retain();
        n->addChild(child);
        child->runAction(MoveBy::create(1, {10, 0}));
        int after = 0;
        // The cleanup stops the rest of the sequence at once, also what would have run in the
        // same step, and every other action of the node; the node lives until the step ends.
        n->runAction(Sequence::create(DelayTime::create(0.05), c.remover(n), CallFunc::create([&] { ++after; }),
                                      MoveBy::create(1, {5, 0})));
        n->runAction(Sequence::create(DelayTime::create(0.5), CallFunc::create([&] { after += 100; })));
        h.step(2);
        EXPECT_FALSE(destroyed);
        h.step(1);
        EXPECT_TRUE(destroyed);
        EXPECT_EQ(after, 0);
        EXPECT_EQ(h.scene()->getChildrenCount(), 0u);
        EXPECT_EQ(child->getParent(), nullptr);
        EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
        h.step(60);
        EXPECT_EQ(after, 0);
        child->release();
    }
}

TEST(ActionLifetime, NodeRemovedByAnotherNodesActionWhileItsOwnRun) {
    test::Harness h;
    bool destroyed = false;
    auto* victim = eng::create<TrackedNode>(&destroyed);
    Node* killer = addNode(h);  // served first: it got its first action first
    h.scene()->addChild(victim);
    killer->runAction(Sequence::create(DelayTime::create(0.1), CallFunc::create([victim] { victim->removeFromParent(); })));
    int victimSteps = 0;
    victim->runAction(RepeatForever::create(CallFunc::create([&] { ++victimSteps; })));
    h.step(6);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(victimSteps, 5);  // not stepped in the frame it went
    h.step(5);
    EXPECT_EQ(victimSteps, 5);
}

TEST(ActionLifetime, TagsStopAndCount) {
    test::Harness h;
    Node* n = addNode(h);
    auto tagged = [](Action* a, int tag) {
        a->setTag(tag);
        return a;
    };
    Action* a1 = n->runAction(tagged(MoveBy::create(1, {60, 0}), 1));
    n->runAction(tagged(RotateBy::create(1, 60), 2));
    n->runAction(tagged(ScaleBy::create(1, 2), 2));
    n->runAction(FadeOut::create(1));
    EXPECT_EQ(n->getNumberOfRunningActions(), 4u);
    EXPECT_EQ(n->getActionByTag(1), a1);
    EXPECT_EQ(n->getActionByTag(7), nullptr);

    h.step(30);
    n->stopActionByTag(2);  // the first of the two
    EXPECT_EQ(n->getNumberOfRunningActions(), 3u);
    h.step(30);
    EXPECT_NEAR(n->getRotation(), 30.f, 1e-3f);  // stopped half-way
    EXPECT_EQ(n->getScaleX(), 2.f);              // ran to its end
    EXPECT_EQ(n->getPositionX(), 60.f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);

    n->runAction(tagged(MoveBy::create(1, {60, 0}), 5));
    n->runAction(tagged(MoveBy::create(1, {0, 60}), 5));
    n->runAction(tagged(RotateBy::create(1, 60), 6));
    n->stopAllActionsByTag(5);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    n->stopAllActions();
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    h.step(10);
    EXPECT_EQ(n->getPositionX(), 60.f);
    EXPECT_NEAR(n->getRotation(), 30.f, 1e-3f);

    // Stopped from inside an action in the same frame: the later action does not step.
    Node* m = addNode(h);
    m->runAction(Sequence::create(DelayTime::create(0.1), CallFunc::create([m] { m->stopActionByTag(9); })));
    m->runAction(tagged(MoveBy::create(1, {60, 0}), 9));
    h.step(6);
    EXPECT_NEAR(m->getPositionX(), 5.f, 1e-3f);
    h.step(6);
    EXPECT_NEAR(m->getPositionX(), 5.f, 1e-3f);
    EXPECT_EQ(m->getNumberOfRunningActions(), 0u);
}

TEST(ActionLifetime, StoppingOwnActionsFromACallbackCancelsTheRestOfTheStep) {
    test::Harness h;
    Node* n = addNode(h);
    int ran = 0;
    n->runAction(Sequence::create(CallFunc::create([n] { n->stopAllActions(); }), CallFunc::create([&] { ++ran; })));
    n->runAction(Spawn::create(CallFunc::create([n] { n->stopAllActions(); }), CallFunc::create([&] { ++ran; })));
    n->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.01), CallFunc::create([n] { n->stopAllActions(); }),
                         CallFunc::create([&] { ++ran; }))));
    h.step(3);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}
