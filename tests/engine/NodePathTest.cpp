// findNodeByPath (node paths of the scripts, the harness and the game)

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/NodePath.h"
#include "engine/scene/Scene.h"
#include "tests/support/Harness.h"

namespace {

eng::Node* child(eng::Node* parent, const std::string& name, int tag) {
    eng::Node* node = eng::Node::create();
    node->setName(name);
    node->setTag(tag);
    parent->addChild(node);
    return node;
}

TEST(NodePath, NamesTagsAndWildcards) {
    test::Harness h;
    eng::Node* root = eng::Node::create();
    h.scene()->addChild(root);
    eng::Node* level1 = child(root, "level", 1);
    eng::Node* level2 = child(root, "level", 2);
    eng::Node* flag = child(level2, "flag", -1);
    eng::Node* odd = child(root, "a#b", 7);

    struct Case {
        const char* path;
        eng::Node* found;
    };
    const Case cases[] = {
        {"", root},
        {"level", level1},          // the first of the name
        {"level#2", level2},        // the first of the name and tag
        {"level#2/flag", flag},
        {"level/flag", nullptr},    // a plain step does not try later siblings
        {"level#3", nullptr},
        {"**/flag", flag},
        {"*/flag", flag},
        {"a#b", odd},               // no number after '#': an ordinary name
        {"level#", nullptr},
        {"level#-1", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(eng::findNodeByPath(root, c.path), c.found);
    }
}

}  // namespace
