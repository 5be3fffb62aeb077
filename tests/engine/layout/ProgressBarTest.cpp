/*
 * Draws a 100 by 10 red bar in a 200 by 40 window for a table of percents and directions, and
 * reads pixels back to find which columns are filled. Each case creates its own bar, checks the
 * stored values, renders one frame and removes the bar again.
 */
#include <gtest/gtest.h>

#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/ProgressBar.h"
#include "tests/engine/nodes/DrawTestUtil.h"
#include "tests/support/Harness.h"

using eng::ProgressBar;

// The bar shows `percent` of its picture's width from the chosen side, at the picture's place.
TEST(ProgressBar, DrawsThePercentFromEitherSide) {
    test::Harness h({200, 40});
    drawtest::TempDir dir;
    const std::string picture = drawtest::writePng(dir, "bar.png", drawtest::solidImage(100, 10, drawtest::kRed));
    struct Case {
        float percent;
        ProgressBar::Direction direction;
        float stored;    // clamped
        // Half-open: 30 percent from the right fills 70 to 100, so column 70 is red and column 100
        // is not. Equal ends mean an empty bar.
        int inkFrom, inkTo;  // window columns drawn red
    };
    const Case cases[] = {
        {30, ProgressBar::Direction::LeftToRight, 30, 0, 30},
        {30, ProgressBar::Direction::RightToLeft, 30, 70, 100},
        {100, ProgressBar::Direction::LeftToRight, 100, 0, 100},
        {0, ProgressBar::Direction::RightToLeft, 0, 0, 0},
        {-5, ProgressBar::Direction::LeftToRight, 0, 0, 0},
        {250, ProgressBar::Direction::RightToLeft, 100, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.percent) + (c.direction == ProgressBar::Direction::LeftToRight ? " ltr" : " rtl"));
        ProgressBar* bar = ProgressBar::create(picture, c.percent);
        ASSERT_NE(bar, nullptr);
        bar->setDirection(c.direction);
        EXPECT_EQ(bar->getPercent(), c.stored);
        EXPECT_EQ(bar->getContentSize(), eng::Size(100, 10));
        EXPECT_EQ(bar->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
        // With the corner as anchor, bar column 0 falls on window column 0 and the bar covers rows
        // 10 to 19.
        bar->setAnchorPoint({0, 0});
        bar->setPosition(0, 10);
        h.scene()->addChild(bar);
        eng::Image frame = drawtest::renderFrame();
        // The columns sit on both sides of each possible edge.
        for (int x : {0, 29, 30, 69, 70, 99, 100, 150}) {
            bool inked = x >= c.inkFrom && x < c.inkTo;
            EXPECT_PIXEL(frame, x, 15, inked ? drawtest::kRed : drawtest::kBlack, 8);
        }
        EXPECT_EQ(drawtest::inkCount(frame, 0, 0, 200, 10), 0);  // nothing below the bar
        bar->removeFromParent();
    }
}
