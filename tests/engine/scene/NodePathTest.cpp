// eng::findNodeByPath (node paths of the tests and the headless host's scripts)

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Warning.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodePath.h"
#include "engine/scene/Scene.h"
#include "tests/engine/layout/LayoutTestUtil.h"
#include "tests/support/Harness.h"

namespace {

// The parent keeps the new node, so the returned pointer holds good while the node stays in the
// tree.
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
    // A negative tag: the minus sign after the # has to be read as part of the number.
    eng::Node* minus = child(root, "level", -2);
    eng::Node* star = child(level4, "star", 7);
    // The name itself holds a #. In "a#b" no number follows it, so the whole step is the name; in
    // "a#b#3" the last # splits off tag 3.
    eng::Node* hashed = child(root, "a#b", 3);

    struct Case {
        const char* path;
        eng::Node* found;
    };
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

TEST(NodePath, ANodeThatMustBeThereNamesItsPathAndLayoutOnceWhenMissing) {
    test::Harness h;
    layouttest::AssetRoot assets;  // the pictures the fixture shows
    const std::string file = layouttest::fixture("tree.csb");
    eng::Node* root = eng::LayoutLoader::createNode(file);
    h.scene()->addChild(root);
    eng::Node* panel = eng::findNodeByPath(root, "panel");
    ASSERT_NE(panel, nullptr);

    // Caught only from here on, so that anything the layout's loading may report stays out of the
    // exact text compared below.
    eng::WarningCatcher caught;
    EXPECT_EQ(eng::requireNodeByPath(root, "panel/inner"), panel->getChildByName("inner"));
    EXPECT_EQ(caught.text(), "") << "a node that is there says nothing";
    // Asked for from the root or from a node inside it, a missing node names the layout file.
    for (int i = 0; i < 2; ++i) {
        // Four failed calls over two rounds, but only two different paths, hence two warnings.
        EXPECT_EQ(eng::requireNodeByPath(root, "panel/renamed"), nullptr);
        EXPECT_EQ(eng::requireNodeByPath(panel, "gone"), nullptr);
    }
    // The path is quoted as the caller gave it, relative to the node it started from: "gone", not
    // "panel/gone".
    EXPECT_EQ(caught.text(), "warning [layout]: layout \"" + file + "\": no node \"panel/renamed\"\n"
                             "warning [layout]: layout \"" + file + "\": no node \"gone\"\n")
        << "once each";
    EXPECT_EQ(eng::findNodeByPath(root, "panel/renamed"), nullptr);
    EXPECT_EQ(caught.warnings().size(), 2u) << "the quiet lookup stays quiet";
}

}  // namespace
