/*
 * Loads layout files through LayoutLoader and checks the nodes that come out. One test walks a
 * fixture tree and compares properties by node type; the other writes unusable files to a
 * temporary directory and expects an empty node, an empty timeline and a single warning. AssetRoot
 * has to be in place before a load, since picture names are resolved against its directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Warning.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/LayoutTimeline.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/ProgressBar.h"
#include "engine/widgets/ScrollView.h"
#include "tests/engine/layout/LayoutTestUtil.h"
#include "tests/support/Harness.h"

using eng::LayoutLoader;
using eng::Node;

namespace {

// Keeps the order of getChildren(), so a test can check names and drawing order in one comparison.
std::vector<std::string> childNames(const Node* n) {
    std::vector<std::string> names;
    for (const Node* c : n->getChildren()) names.push_back(c->getName());
    return names;
}

// Counts line ends, not lines: "a\nb" gives 1. A warning therefore counts only once its newline is
// written.
size_t lineCount(const std::string& s) { return static_cast<size_t>(std::count(s.begin(), s.end(), '\n')); }

}  // namespace

TEST(LayoutLoader, BuildsTheTreeWithEveryProperty) {
    test::Harness h;
    layouttest::AssetRoot assets;
    Node* root = LayoutLoader::createNode(layouttest::fixture("tree.csb"));
    ASSERT_NE(root, nullptr);

    // The root: anchor (0, 0) and the design size.
    EXPECT_EQ(root->getName(), "Root");
    EXPECT_EQ(root->getAnchorPoint(), eng::Vec2(0, 0));
    EXPECT_EQ(root->getContentSize(), eng::Size(768, 1024));
    // Children in drawing order: by z-order, then file order.
    EXPECT_EQ(childNames(root), (std::vector<std::string>{"bar", "dup", "dup", "scroll", "title", "panel"}));
    // Two children share this name. The lookup has to return the one with tag 1, and the scale on
    // the next line confirms that it is that same node.
    EXPECT_EQ(root->getChildByName("dup")->getTag(), 1);
    EXPECT_EQ(root->getChildByName("dup")->getScaleY(), 2.f);

    // The cast gives null if the loader built another node type, and the assertion then ends the
    // test before the pointer is used.
    auto* panel = dynamic_cast<eng::Sprite*>(root->getChildByName("panel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getTag(), 7);
    EXPECT_EQ(panel->getLocalZOrder(), 2);
    EXPECT_EQ(panel->getFile(), "sample/panel.png");
    EXPECT_EQ(panel->getContentSize(), eng::Size(320, 200));  // the picture's
    EXPECT_EQ(panel->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));  // the sprite's own default
    EXPECT_EQ(panel->getPosition(), eng::Vec2(384, 512));
    EXPECT_EQ(panel->getScaleX(), 1.5f);
    // A negative scale has to survive loading as it is; it is separate from the flip flags, and
    // isFlippedY() stays false below.
    EXPECT_EQ(panel->getScaleY(), -1.f);
    EXPECT_EQ(panel->getRotation(), 30.f);
    EXPECT_EQ(panel->getOpacity(), 200);
    EXPECT_EQ(panel->getColor(), eng::Color3B(255, 128, 0));
    EXPECT_TRUE(panel->isFlippedX());
    EXPECT_FALSE(panel->isFlippedY());
    EXPECT_TRUE(panel->getBlendFunc().isAdditive());
    // Loader-built nodes cascade unless the file says otherwise.
    EXPECT_TRUE(panel->isCascadeOpacityEnabled());
    EXPECT_TRUE(panel->isCascadeColorEnabled());
    EXPECT_TRUE(root->isCascadeOpacityEnabled());

    Node* inner = panel->getChildByName("inner");
    ASSERT_NE(inner, nullptr);
    // These values differ from the defaults seen on the root and the panel, so a property that the
    // loader skipped would show up here.
    EXPECT_EQ(inner->getContentSize(), eng::Size(10, 20));
    EXPECT_EQ(inner->getAnchorPoint(), eng::Vec2(0.25f, 0.75f));
    EXPECT_FALSE(inner->isVisible());
    EXPECT_FALSE(inner->isCascadeOpacityEnabled());
    EXPECT_FALSE(inner->isCascadeColorEnabled());
    EXPECT_EQ(inner->getTag(), Node::kInvalidTag);

    auto* title = dynamic_cast<eng::Label*>(root->getChildByName("title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Hello");
    EXPECT_EQ(title->getSystemFontName(), "DejaVu Sans");
    EXPECT_EQ(title->getSystemFontSize(), 30.f);
    // Four different channel values, so two swapped channels would fail the comparison.
    EXPECT_EQ(title->getTextColor(), eng::Color4B(0x10, 0x20, 0x30, 0x40));
    EXPECT_EQ(title->getDimensions(), eng::Size(200, 50));
    EXPECT_EQ(title->getHorizontalAlignment(), eng::TextHAlignment::Center);
    EXPECT_EQ(title->getVerticalAlignment(), eng::TextVAlignment::Bottom);

    auto* bar = dynamic_cast<eng::ProgressBar*>(root->getChildByName("bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPercent(), 40.f);
    EXPECT_EQ(bar->getDirection(), eng::ProgressBar::Direction::RightToLeft);
    EXPECT_EQ(bar->getContentSize(), eng::Size(200, 24));
    EXPECT_EQ(bar->getPosition(), eng::Vec2(100, 50));

    auto* scroll = dynamic_cast<eng::ScrollView*>(root->getChildByName("scroll"));
    ASSERT_NE(scroll, nullptr);
    // The view is the 300 x 400 window, while the content size belongs to the container that moves
    // behind it, here 1200 high.
    EXPECT_EQ(scroll->getViewSize(), eng::Size(300, 400));
    EXPECT_EQ(scroll->getContentSize(), eng::Size(300, 1200));  // the scrolled container's
    EXPECT_EQ(scroll->getDirection(), eng::ScrollView::Direction::Vertical);
    EXPECT_FALSE(scroll->isBounceable());
    ASSERT_NE(scroll->getContainer(), nullptr);
    // Children from the file are looked up in the container, not in the scroll view itself. The
    // item's y of 1100 fits the container's height of 1200, far beyond the 400 of the view.
    Node* item = scroll->getContainer()->getChildByName("item");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getPosition(), eng::Vec2(150, 1100));
}

// A file that cannot be used gives an empty node, never null, and one warning naming it.
TEST(LayoutLoader, MissingOrBrokenFilesGiveAnEmptyNodeAndOneWarning) {
    test::Harness h;
    layouttest::AssetRoot assets;
    // The process id keeps test runs that go on at the same time out of each other's files.
    const std::string dir = std::filesystem::temp_directory_path() / ("layout-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    struct Case {
        const char* name;
        const char* content;  // null: no file at all
        const char* reason;
    };
    // Has to stay alive as long as the cases below, because the last one keeps only a pointer to
    // its characters.
    const std::string deep = std::string(200000, '[');  // no stack is deep enough for a recursive parser
    const Case cases[] = {
        {"missing.csb", nullptr, "not found"},
        {"empty.csb", "", "not valid JSON"},
        {"truncated.csb", R"({"designSize": [768, 1024], "root": {"type": "node")", "not valid JSON"},
        {"typo.csb", R"({"designSize": [768, 1024], "root": {"type": "node", "postion": [1, 2]}})", "unknown key"},
        {"wrongtype.csb", R"({"designSize": [768, 1024], "root": {"type": "node", "tag": "seven"}})", "expected a whole number"},
        {"badchild.csb", R"({"designSize": [768, 1024], "root": {"type": "node", "children": [{"type": "gizmo"}]}})",
         "unknown node type"},
        {"noroot.csb", R"({"designSize": [768, 1024]})", "needs a \"root\""},
        {"deep.csb", deep.c_str(), "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/" + c.name;
        // Null and "" are different cases: null writes nothing and expects "not found", while ""
        // creates an empty file that is found but does not parse.
        if (c.content) std::ofstream(path) << c.content;
        eng::WarningCatcher caught;
        // The catcher above is created first, so that it sees whatever this call reports.
        Node* node = LayoutLoader::createNode(path);
        std::string err = caught.text();
        ASSERT_NE(node, nullptr);
        // Also holds for badchild.csb, where the root itself is valid: one bad child costs the
        // whole tree, not just that child.
        EXPECT_EQ(node->getChildrenCount(), 0u);
        EXPECT_EQ(lineCount(err), 1u) << err;
        EXPECT_NE(err.find(path), std::string::npos) << err;
        // The path and the reason must both be in the text, and as the line count is 1, they are
        // in the same line.
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;

        // The timeline of such a file is empty, not null.
        eng::WarningCatcher quiet;
        // Loads the file a second time and may report it again. The text checked above was copied
        // before this, so the count of one covers createNode alone.
        eng::LayoutTimeline* timeline = LayoutLoader::createTimeline(path);
        ASSERT_NE(timeline, nullptr);
        EXPECT_EQ(timeline->getDuration(), 0);
    }
    std::filesystem::remove_all(dir);
}
