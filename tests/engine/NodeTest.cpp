/*
 * Checks scene nodes through their public behaviour: the drawing order of children, bounding
 * boxes, conversions between local and world space, displayed opacity and colour, and the running
 * state with its reference counts. A harness is built before nodes are made, and nodes hang under
 * its scene where a test needs them running or placed in the world. Bounding boxes and cascades
 * are read from detached nodes, so they must not depend on a running scene. Points are compared
 * within a small tolerance because rotation and scale go through float arithmetic.
 */
#include <gtest/gtest.h>

#include "engine/base/Create.h"
#include "engine/core/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/Harness.h"

using eng::Node;
using eng::Vec2;

namespace {

// The tolerance applies to each axis on its own. Both checks are non-fatal, so a wrong x still
// lets y be reported.
void expectNear(Vec2 a, Vec2 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

}  // namespace

TEST(Node, ChildrenSortedByZThenArrival) {
    test::Harness h;
    Node* parent = Node::create();
    h.scene()->addChild(parent);
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    // Sorted by z this is d (-1), b (0), then a before c, since both have z 1 and a came first.
    parent->addChild(a, 1, "a");
    parent->addChild(b, 0, "b");
    parent->addChild(c, 1, "c");
    parent->addChild(d, -1, "d");
    std::vector<std::string> names;
    for (Node* n : parent->getChildren()) names.push_back(n->getName());
    EXPECT_EQ(names, (std::vector<std::string>{"d", "b", "a", "c"}));

    // Reordering moves a node behind the others of its new z.
    a->setLocalZOrder(1);
    // a already had z 1, so the tie with c flips although no z changed. A shortcut that returns
    // early on an unchanged z would break this.
    names.clear();
    for (Node* n : parent->getChildren()) names.push_back(n->getName());
    EXPECT_EQ(names, (std::vector<std::string>{"d", "b", "c", "a"}));

    Node* dup = Node::create();
    parent->addChild(dup, 5, "a");
    EXPECT_EQ(parent->getChildByName("a"), a);  // first match in drawing order
    EXPECT_EQ(parent->getChildByName("missing"), nullptr);
    Node* grandchild = Node::create();
    a->addChild(grandchild, 0, "deep");
    EXPECT_EQ(parent->getChildByName("deep"), nullptr);  // direct children only
}

// Boxes are in the parent's space. The anchor point lands on the position, and scale and rotation
// work around it. Width and height come out positive even when a scale is negative.
TEST(Node, BoundingBoxWithRotationAndNegativeScale) {
    struct Case {
        const char* what;
        Vec2 pos, anchor;
        eng::Size size;
        float sx, sy, rotation;
        eng::Rect expected;
    };
    // In "scaled", 100 x 50 becomes 200 x 150, and the centre anchor puts 100 left of and 75 below
    // (100, 100), giving the origin (0, 25). In "rotated 90 clockwise", the corner (100, 0) goes
    // to (0, -100) and (0, 50) goes to (50, 0).
    const Case cases[] = {
        {"plain", {10, 20}, {0, 0}, {100, 50}, 1, 1, 0, {10, 20, 100, 50}},
        {"centre anchor", {100, 100}, {0.5f, 0.5f}, {100, 50}, 1, 1, 0, {50, 75, 100, 50}},
        {"scaled", {100, 100}, {0.5f, 0.5f}, {100, 50}, 2, 3, 0, {0, 25, 200, 150}},
        {"mirrored x", {100, 100}, {0, 0}, {100, 50}, -1, 1, 0, {0, 100, 100, 50}},
        {"mirrored both", {100, 100}, {0, 0}, {100, 50}, -2, -1, 0, {-100, 50, 200, 50}},
        {"rotated 90 clockwise", {0, 0}, {0, 0}, {100, 50}, 1, 1, 90, {0, -100, 50, 100}},
        {"rotated 45 centred", {0, 0}, {0.5f, 0.5f}, {100, 100}, 1, 1, 45,
         {-70.7107f, -70.7107f, 141.4214f, 141.4214f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::Harness h;
        Node* n = Node::create();
        n->setPosition(c.pos);
        n->setAnchorPoint(c.anchor);
        n->setContentSize(c.size);
        n->setScale(c.sx, c.sy);
        n->setRotation(c.rotation);
        eng::Rect box = n->getBoundingBox();
        EXPECT_NEAR(box.origin.x, c.expected.origin.x, 1e-3f);
        EXPECT_NEAR(box.origin.y, c.expected.origin.y, 1e-3f);
        EXPECT_NEAR(box.size.width, c.expected.size.width, 1e-3f);
        EXPECT_NEAR(box.size.height, c.expected.size.height, 1e-3f);
    }
}

TEST(Node, ConversionsThroughScaledAndMovedAncestors) {
    test::Harness h;
    Node* layer = Node::create();
    layer->setPosition(0, 90);  // a raised layer, as while a banner shows
    h.scene()->addChild(layer);
    Node* panel = Node::create();
    panel->setContentSize({200, 100});
    panel->setAnchorPoint({0.5f, 0.5f});
    panel->setPosition(384, 512);
    panel->setScale(2);
    layer->addChild(panel);
    Node* item = Node::create();
    item->setPosition(10, 20);
    panel->addChild(item);

    // Panel's local origin sits at (384 - 200, 512 + 90 - 100).
    expectNear(item->convertToWorldSpace({0, 0}), {184 + 20, 502 + 40});
    // (384, 602) is where the panel's anchor lands: y is its own 512 plus the layer's 90. In local
    // units that is half of 200 x 100. The AR variants measure from the anchor instead, so the
    // same point is (0, 0).
    expectNear(panel->convertToNodeSpace({384, 602}), {100, 50});
    expectNear(panel->convertToNodeSpaceAR({384, 602}), {0, 0});
    expectNear(panel->convertToWorldSpaceAR({0, 0}), {384, 602});

    Node* rotated = Node::create();
    rotated->setRotation(90);
    panel->addChild(rotated);
    Vec2 w = rotated->convertToWorldSpace({10, 0});
    // (10, 0) turned clockwise by 90 is (0, -10) in the panel, then scaled by 2.
    expectNear(w, {184, 502 - 20});
    expectNear(rotated->convertToNodeSpace(w), {10, 0});
}

TEST(Node, CascadedAndOwnOpacity) {
    test::Harness h;
    Node* root = Node::create();
    Node* mid = Node::create();
    Node* leaf = Node::create();
    root->addChild(mid);
    mid->addChild(leaf);
    root->setOpacity(128);
    mid->setOpacity(254);
    leaf->setOpacity(255);

    // Nothing cascades by default: every node shows its own value.
    EXPECT_EQ(leaf->getDisplayedOpacity(), 255);
    // The flag on a parent decides what its children receive, so leaf needs it on both root and
    // mid to feel root's 128.
    root->setCascadeOpacityEnabled(true);
    mid->setCascadeOpacityEnabled(true);
    EXPECT_EQ(mid->getDisplayedOpacity(), 127);   // 254 * 128 / 255, rounded
    EXPECT_EQ(leaf->getDisplayedOpacity(), 127);  // 255 * 254/255 * 128/255
    // The own value reads back exactly as set; stages keep state in it.
    EXPECT_EQ(mid->getOpacity(), 254);
    // A node that does not cascade stops the chain for its children.
    mid->setCascadeOpacityEnabled(false);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 255);

    root->setColor({255, 0, 128});
    // Colour has its own flag. mid never enables it, so root's colour reaches mid but not leaf.
    root->setCascadeColorEnabled(true);
    EXPECT_EQ(mid->getDisplayedColor(), eng::Color3B(255, 0, 128));
    EXPECT_EQ(leaf->getDisplayedColor(), eng::Color3B(255, 255, 255));
}

TEST(Node, EnterExitAndCleanupOnRemoval) {
    test::Harness h;
    Node* n = Node::create();
    Node* child = Node::create();
    n->addChild(child);
    EXPECT_FALSE(n->isRunning());
    h.scene()->addChild(n);
    EXPECT_TRUE(n->isRunning());
    EXPECT_TRUE(child->isRunning());

    // This extra reference keeps n alive while it has no parent; the release at the end balances
    // it.
    n->retain();
    n->removeFromParentAndCleanup(false);
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(n->getParent(), nullptr);
    h.scene()->addChild(n);
    EXPECT_TRUE(child->isRunning());
    n->release();
}

TEST(Node, RunningSceneLifetime) {
    test::Harness h;
    Node* kept = Node::create();
    h.scene()->addChild(kept);
    h.step();  // the pool drains; the scene's reference keeps it
    // A count of 1 means the scene is the only owner left.
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    EXPECT_EQ(kept->getScene(), h.scene());
}
