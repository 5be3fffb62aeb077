// eng::findNodeByPath (node paths of the tests and the headless host's scripts)

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/NodePath.h"
#include "engine/scene/Scene.h"
#include "tests/support/Harness.h"

namespace {

// Children are added in call order, so the "level" with tag 1 is the one a step without a tag
// finds.
eng::Node* child(eng::Node* parent, const std::string& name, int tag) {
    eng::Node* node = eng::Node::create();
    node->setName(name);
    node->setTag(tag);
    parent->addChild(node);
    return node;
}

TEST(NodePath, StepsTakeTheFirstChildByNameOrByNameAndTag) {
    test::Harness h;
    eng::Node* root = eng::Node::create();
    h.scene()->addChild(root);
    eng::Node* level1 = child(root, "level", 1);
    eng::Node* level4 = child(root, "level", 4);
    eng::Node* minus = child(root, "level", -2);
    eng::Node* star = child(level4, "star", 7);
    // A # may belong to the name itself: a#b matches as a whole, and a#b#3 takes only the last
    // part as the tag.
    eng::Node* hashed = child(root, "a#b", 3);

    struct Case {
        const char* path;
        eng::Node* found;
    };
    // An empty path is the root itself. A tag must be a complete number, so #-2 matches but #4x
    // and a bare # do not.
    for (const Case& c : {Case{"", root}, Case{"level", level1}, Case{"level#4", level4}, Case{"level#-2", minus},
                          Case{"level#4/star", star}, Case{"level#1/star", nullptr}, Case{"level#9", nullptr},
                          Case{"**/star#7", star}, Case{"*/star", star}, Case{"a#b", hashed},
                          Case{"level#4x", nullptr}, Case{"a#b#3", hashed}, Case{"level#", nullptr},
                          // a plain step does not try later siblings of the name
                          Case{"level/star", nullptr}}) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(eng::findNodeByPath(root, c.path), c.found);
    }
}

}  // namespace
