/*
 * Checks the scale factors that ScreenManager derives from the window, and the position, anchor
 * and scale that ReaderManager gives a loaded layout. The two scale tests build their own harness;
 * the others share a fixture that fixes a 1080 x 1920 window and loads panel.csb from the fixtures
 * folder, so their expected numbers hold only for that window and a 768 x 1024 design. Roots come
 * back without a parent, and the timeline test adds its root to the scene before letting time
 * pass.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/FileUtils.h"
#include "engine/layout/LayoutTimeline.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/frame/ReaderManager.h"
#include "game/frame/ScreenManager.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TestPaths.h"

namespace {

using game::ReaderManager;
using game::ScreenManager;

// The small scale is the lesser of the two window-to-design ratios and the big one the greater;
// fullX and fullY are the ratios of the single axes. For 2048 x 1024 these are 2048 / 768 =
// 2.6666667 and 1024 / 1024 = 1, so there the width gives the big scale, while at 1080 x 1920 the
// height does.
struct ScaleCase {
    eng::Size window;
    float small, big, fullX, fullY;
};

TEST(ScreenScaling, RatiosAgainstTheDesignSize) {
    const ScaleCase cases[] = {
        {{1536, 2048}, 2.f, 2.f, 2.f, 2.f},
        {{1080, 1920}, 1.40625f, 1.875f, 1.40625f, 1.875f},
        {{768, 1024}, 1.f, 1.f, 1.f, 1.f},
        {{2048, 1024}, 1.f, 2.6666667f, 2.6666667f, 1.f},
    };
    for (const ScaleCase& c : cases) {
        test::Harness h(c.window);
        ScreenManager* screen = ScreenManager::getInstance();
        SCOPED_TRACE(std::to_string(c.window.width) + " x " + std::to_string(c.window.height));
        EXPECT_FLOAT_EQ(screen->getScreenSmallScale(768, 1024), c.small);
        EXPECT_FLOAT_EQ(screen->getScreenBigScale(768, 1024), c.big);
        EXPECT_FLOAT_EQ(screen->getScreenFullScaleX(768), c.fullX);
        EXPECT_FLOAT_EQ(screen->getScreenFullScaleY(1024), c.fullY);
    }
}

// Scales multiply axis by axis, the scene's own included: x is 3 * 2 * 0.5 = 3 and y is 1 * 4 *
// 0.5 = 2.
TEST(ScreenScaling, NodeScaleAndVisibilityCountEveryAncestor) {
    test::GameHarness h;
    eng::Node* parent = eng::Node::create();
    eng::Node* node = eng::Node::create();
    h.scene()->addChild(parent);
    parent->addChild(node);
    h.scene()->setScale(3.f, 1.f);
    parent->setScale(2.f, 4.f);
    node->setScale(0.5f, 0.5f);

    ScreenManager* screen = ScreenManager::getInstance();
    EXPECT_FLOAT_EQ(screen->getScreenNodeScaleX(node), 3.f);
    EXPECT_FLOAT_EQ(screen->getScreenNodeScaleY(node), 2.f);

    node->setVisible(false);
    EXPECT_TRUE(screen->getScreenNodeVisible(node)) << "the node's own visibility is not asked";
    parent->setVisible(false);
    // Shown again, so that the hidden parent alone accounts for the false result.
    node->setVisible(true);
    EXPECT_FALSE(screen->getScreenNodeVisible(node));
}

// Layout placement on a 1080 x 1920 window, design 768 x 1024: small scale 1.40625 (design box
// 1080 x 1440), big scale 1.875 (1440 x 1920).
struct PlaceCase {
    // Plain ints rather than the enums, so that the table can also hold out-of-range codes such as
    // 0, 11 and 7; load() casts them.
    int align, scale;
    eng::Vec2 position, anchor;
    float scaleX, scaleY;
};

class LayoutPlacement : public ::testing::Test {
protected:
    LayoutPlacement() : h({1080, 1920}) {
        eng::FileUtils::getInstance().addSearchPath(test::sourceDir() + "/tests/game/frame/fixtures");
    }
    eng::Node* load(int align, int scale) {
        return ReaderManager::getNodeFromStudio("panel.csb", static_cast<game::ALIGNTYPE>(align),
                                                static_cast<game::SCALETYPE>(scale), 768, 1024);
    }
    test::GameHarness h;
};

// With a corner anchor the position is the space between window and scaled design box, whole
// towards the right or top and halved on a centred axis. SCALE_SMALL leaves 1920 - 1440 = 480,
// hence 240 for RIGHT_CENTER; SCALE_BIG gives 1080 - 1440 = -360 for BOTTOM_RIGHT and -180 for
// TOP_CENTER. CENTER and BOTTOM_CENTER instead put a centred anchor at x = 540, whatever the
// scale. FULL_X and FULL_Y use one axis's ratio for both axes.
TEST_F(LayoutPlacement, AlignmentAndScalingCodes) {
    using namespace game;
    const eng::Vec2 corner(0, 0), centre(0.5f, 0.5f), bottom(0.5f, 0.f);
    const PlaceCase cases[] = {
        {ALIGN_TOP_RIGHT, SCALE_SMALL, {0, 480}, corner, 1.40625f, 1.40625f},
        {ALIGN_CENTER, SCALE_BIG, {540, 960}, centre, 1.875f, 1.875f},
        {ALIGN_BOTTOM_CENTER, SCALE_FULL_X, {540, 0}, bottom, 1.40625f, 1.40625f},
        {ALIGN_BOTTOM_CENTER, SCALE_SMALL, {540, 0}, bottom, 1.40625f, 1.40625f},
        {ALIGN_RIGHT_CENTER, SCALE_SMALL, {0, 240}, corner, 1.40625f, 1.40625f},
        {ALIGN_TOP_LEFT, SCALE_SMALL, {0, 480}, corner, 1.40625f, 1.40625f},
        {ALIGN_LEFT_CENTER, SCALE_SMALL, {0, 240}, corner, 1.40625f, 1.40625f},
        {ALIGN_TOP_CENTER, SCALE_BIG, {-180, 0}, corner, 1.875f, 1.875f},
        {ALIGN_BOTTOM_RIGHT, SCALE_BIG, {-360, 0}, corner, 1.875f, 1.875f},
        {ALIGN_CENTER, SCALE_FULL_Y, {540, 960}, centre, 1.875f, 1.875f},
        {ALIGN_NONE, SCALE_NONE, {0, 0}, corner, 1.f, 1.f},
        // Out-of-range codes fall back to no placement and no scaling.
        {0, SCALE_SMALL, {0, 0}, corner, 1.40625f, 1.40625f},
        {11, SCALE_SMALL, {0, 0}, corner, 1.40625f, 1.40625f},
        {ALIGN_TOP_RIGHT, 0, {1080 - 768, 1920 - 1024}, corner, 1.f, 1.f},
        {ALIGN_TOP_RIGHT, 7, {1080 - 768, 1920 - 1024}, corner, 1.f, 1.f},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE("align " + std::to_string(c.align) + ", scale " + std::to_string(c.scale));
        eng::Node* root = load(c.align, c.scale);
        EXPECT_FLOAT_EQ(root->getPositionX(), c.position.x);
        EXPECT_FLOAT_EQ(root->getPositionY(), c.position.y);
        EXPECT_EQ(root->getAnchorPoint(), c.anchor);
        EXPECT_FLOAT_EQ(root->getScaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(root->getScaleY(), c.scaleY);
        EXPECT_EQ(root->getParent(), nullptr);
    }
}

TEST_F(LayoutPlacement, StretchedLayoutsLandAtTheOriginForEveryCornerCode) {
    // Relies on the codes between these two being consecutive. The box is stretched to 768 *
    // 1.40625 = 1080 by 1024 * 1.875 = 1920, exactly the window, so no space is left over to shift
    // it by; the tolerance takes up rounding.
    for (int align = game::ALIGN_BOTTOM_LEFT; align <= game::ALIGN_RIGHT_CENTER; ++align) {
        eng::Node* root = load(align, game::SCALE_FULL);
        SCOPED_TRACE(align);
        EXPECT_FLOAT_EQ(root->getScaleX(), 1.40625f);
        EXPECT_FLOAT_EQ(root->getScaleY(), 1.875f);
        EXPECT_NEAR(root->getPositionX(), 0.f, 1e-3);
        EXPECT_NEAR(root->getPositionY(), 0.f, 1e-3);
    }
}

TEST_F(LayoutPlacement, TimelinePlaysOnTheRootOnceOrLooped) {
    for (bool loop : {false, true}) {
        eng::Node* root = ReaderManager::getActionNodeFromStudio("panel.csb", game::ALIGN_CENTER,
                                                                 game::SCALE_SMALL, loop, 768, 1024);
        h.scene()->addChild(root);
        auto* timeline =
            dynamic_cast<eng::LayoutTimeline*>(root->getActionByTag(ReaderManager::kTimelineTag));
        ASSERT_NE(timeline, nullptr);
        EXPECT_TRUE(timeline->isPlaying());
        EXPECT_EQ(timeline->isLooping(), loop);
        EXPECT_EQ(root->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
        h.advance(0.5);
        EXPECT_NEAR(root->getChildByName("box")->getRotation(), 45.f, 2.f) << "from frame 0";
        // 1.5 s in all, past the end of a single play: the finished action is gone from the root,
        // while the looped one is still found under its tag.
        h.advance(1.0);
        EXPECT_EQ(root->getActionByTag(ReaderManager::kTimelineTag) != nullptr, loop);
        root->removeFromParent();
    }
}

}  // namespace
