#include <gtest/gtest.h>

#include <cmath>

#include "engine/nodes/DrawNode.h"
#include "engine/nodes/MotionStreak.h"
#include "tests/engine/nodes/DrawTestUtil.h"
#include "tests/support/Harness.h"

using namespace drawtest;
using eng::Color4B;
using eng::Color4F;
using eng::Vec2;

TEST(DrawNode, DrawsItsShapesUntilCleared) {
    test::Harness h(eng::Size(100, 100));
    eng::DrawNode* d = eng::DrawNode::create(4);
    d->setPosition(10, 0);  // shapes move with the node
    h.scene()->addChild(d);
    d->drawDot(Vec2(10, 80), 6, Color4F(1, 0, 0, 1));
    d->drawSegment(Vec2(0, 50), Vec2(60, 50), 3, Color4F(0, 1, 0, 1));
    d->drawPolygon({Vec2(40, 5), Vec2(80, 5), Vec2(80, 35), Vec2(40, 35)}, Color4F(0, 0, 1, 1), 4, Color4F(1, 1, 1, 1));
    d->drawLine(Vec2(0, 95), Vec2(80, 95), Color4F(1, 1, 0, 1));
    EXPECT_EQ(d->getShapeCount(), 4u);

    eng::Image frame = renderFrame();
    EXPECT_PIXEL(frame, 20, 80, kRed, 2);       // dot centre
    EXPECT_PIXEL(frame, 20, 88, kBlack, 2);     // beyond its radius
    EXPECT_PIXEL(frame, 40, 50, kGreen, 2);     // on the segment
    EXPECT_PIXEL(frame, 40, 55, kBlack, 2);     // 3 either side only
    EXPECT_PIXEL(frame, 70, 20, kBlue, 2);      // polygon inside
    EXPECT_PIXEL(frame, 70, 5, kWhite, 2);      // its border
    EXPECT_PIXEL(frame, 50, 95, Color4B(255, 255, 0, 255), 2);
    EXPECT_PIXEL(frame, 50, 98, kBlack, 2);     // line width 4: 2 either side

    // The node's opacity and colour reach the shapes.
    d->setOpacity(128);
    d->setColor(eng::Color3B(0, 255, 255));
    frame = renderFrame();
    EXPECT_PIXEL(frame, 70, 20, Color4B(0, 0, 128, 255), 3);
    EXPECT_PIXEL(frame, 20, 80, kBlack, 3);  // red times cyan

    d->clear();
    EXPECT_EQ(d->getShapeCount(), 0u);
    EXPECT_EQ(inkCount(renderFrame(), 0, 0, 100, 100), 0);
}

TEST(MotionStreak, TrailsBehindAndFades) {
    test::Harness h(eng::Size(200, 100));
    eng::MotionStreak* streak = eng::MotionStreak::create(0.5f, 2.f, 10.f, eng::Color3B(255, 255, 255));
    streak->setPosition(20, 50);
    h.scene()->addChild(streak);
    h.step();
    // Moves right by 4 pixels a frame for 30 frames: to x = 140.
    for (int i = 0; i < 30; ++i) {
        streak->setPosition(streak->getPositionX() + 4, 50);
        h.step();
    }
    EXPECT_GT(streak->getPointCount(), 5u);
    eng::Image frame = renderFrame();
    EXPECT_GT(colorAt(frame, 135, 50).r, 200);      // fresh near the head
    int older = colorAt(frame, 100, 50).r;          // about 0.17 s old
    EXPECT_GT(older, 80);
    EXPECT_LT(older, colorAt(frame, 130, 50).r);    // fainter with age
    EXPECT_LT(colorAt(frame, 30, 50).r, 40);        // almost faded
    EXPECT_EQ(colorAt(frame, 12, 50).r, 0);         // older than the fade time: gone
    EXPECT_EQ(colorAt(frame, 120, 60).r, 0);        // 10 wide: 5 either side
    EXPECT_GT(colorAt(frame, 120, 53).r, 0);

    // Standing still, the trail fades away completely.
    h.advance(0.6);
    EXPECT_LE(streak->getPointCount(), 1u);
    EXPECT_EQ(inkCount(renderFrame(), 0, 0, 200, 100), 0);
}

// Shapes with values that are not numbers are left out; everything else still draws, in this
// frame and the next.
TEST(DrawNode, BadNumbersDoNotStopDrawing) {
    test::Harness h(eng::Size(100, 100));
    const float nan = std::nanf(""), inf = INFINITY;
    eng::DrawNode* d = eng::DrawNode::create();
    h.scene()->addChild(d);
    d->drawDot(Vec2(nan, 10), 5, Color4F(1, 0, 0, 1));
    d->drawDot(Vec2(10, 10), inf, Color4F(1, 0, 0, 1));
    d->drawSegment(Vec2(0, 0), Vec2(inf, 50), 3, Color4F(1, 0, 0, 1));
    d->drawPolygon({Vec2(0, 0), Vec2(nan, 0), Vec2(5, 5)}, Color4F(1, 0, 0, 1), 1, Color4F(1, 0, 0, 1));
    d->drawDot(Vec2(50, 50), 8, Color4F(0, 1, 0, 1));
    eng::DrawNode* scaledAway = eng::DrawNode::create();
    scaledAway->setScale(0);
    scaledAway->drawDot(Vec2(0, 0), 5, Color4F(1, 0, 0, 1));
    h.scene()->addChild(scaledAway);
    for (int frame = 0; frame < 2; ++frame) {
        eng::Image image = renderFrame();
        EXPECT_PIXEL(image, 50, 50, kGreen, 2);
        EXPECT_EQ(inkCount(image, 0, 0, 100, 100), inkCount(image, 40, 40, 60, 60));
    }
}
