#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "game/frame/Singletons.h"
#include "game/toolkit/DrawLineManager.h"
#include "game/toolkit/DrawManager.h"
#include "tests/engine/nodes/DrawTestUtil.h"
#include "tests/support/Harness.h"

namespace {

using drawtest::TempDir;
using eng::Color4B;
using eng::Vec2;
using game::DrawManager;

constexpr int kW = 20;
constexpr int kH = 10;

// A 20 x 10 canvas placed at the window origin, so window points are canvas pixels.
class PaintCanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvasFile = drawtest::writePng(dir, "canvas.png", drawtest::solidImage(kW, kH, {100, 100, 100, 255}));
        brushFile = drawtest::writePng(dir, "brush.png", drawtest::solidImage(kW, kH, {200, 200, 200, 255}));
        sprite = eng::Sprite::create(canvasFile);
        sprite->setAnchorPoint(Vec2(0, 0));
        sprite->setPosition(Vec2(0, 0));
        h.scene()->addChild(sprite);
        paint = DrawManager::getInstance();
    }
    void TearDown() override {
        game::Singletons::dropAll();
        eng::TextureCache::getInstance().removeAllTextures();
    }

    void stroke(Vec2 from, Vec2 to, game::DRAWTYPE type, int radius, bool isAuto) {
        paint->onDrawBegan(from);
        paint->drawImage(sprite, to, canvasFile, brushFile, type, radius, isAuto);
    }
    // Red byte of canvas pixel (x, y), y up from the bottom edge.
    int at(int x, int y) const {
        const eng::Image* canvas = paint->getInitImageIcon(canvasFile);
        return canvas->getData()[((kH - 1 - y) * kW + x) * 4];
    }
    std::vector<Vec2> painted() const {
        std::vector<Vec2> found;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (at(x, y) != 100) found.emplace_back(static_cast<float>(x), static_cast<float>(y));
        return found;
    }

    test::Harness h;
    TempDir dir;
    std::string canvasFile, brushFile;
    eng::Sprite* sprite = nullptr;
    DrawManager* paint = nullptr;
};

// A radius-1 disc is the one pixel under the point: the corners land at the right bytes, and
// points off the canvas paint nothing.
TEST_F(PaintCanvasTest, DiscAddressesEdgePixelsAndIgnoresPointsOffTheCanvas) {
    struct Case {
        Vec2 point;
        std::vector<Vec2> expected;
    };
    const std::vector<Case> cases = {
        {{0, 0}, {{0, 0}}},        {{19, 0}, {{19, 0}}},        {{0, 9}, {{0, 9}}},
        {{19.9f, 9.9f}, {{19, 9}}}, {{-1, 5}, {}},               {{20, 5}, {}},
        {{5, 10}, {}},             {{5, -1}, {}},               {{-0.5f, 3}, {{0, 3}}},  // truncated toward zero
    };
    for (const Case& c : cases) {
        paint->clearDrawImage(canvasFile);
        stroke(c.point, c.point, game::DRAWTYPE_COPY, 1, false);
        EXPECT_EQ(painted(), c.expected) << c.point.x << "," << c.point.y;
    }
    // Bottom-left pixel is the first pixel of the last stored row.
    paint->clearDrawImage(canvasFile);
    stroke({0, 0}, {0, 0}, game::DRAWTYPE_COPY, 1, false);
    const uint8_t* bytes = paint->getInitImageIcon(canvasFile)->getData();
    EXPECT_EQ(bytes[(kH - 1) * kW * 4], 200);
    EXPECT_EQ(bytes[0], 100);
}

TEST_F(PaintCanvasTest, DiscIsStrictlyInsideTheRadiusAndClippedAtTheEdge) {
    stroke({0, 5}, {0, 5}, game::DRAWTYPE_COPY, 3, false);
    // Pixels with x*x + dy*dy < 9 and x >= 0: x = 0, 1 and 2, each for dy -2..2.
    EXPECT_EQ(painted().size(), 15u);
    EXPECT_EQ(at(2, 7), 200);
    EXPECT_EQ(at(0, 8), 100);  // 9 is not below 9
    EXPECT_EQ(at(3, 5), 100);
}

TEST_F(PaintCanvasTest, UploadsFromTheThirdCallAndOnlyWhenAPixelChanged) {
    eng::Texture* original = sprite->getTexture();
    stroke({5, 5}, {5, 5}, game::DRAWTYPE_COPY, 2, true);
    stroke({6, 5}, {6, 5}, game::DRAWTYPE_COPY, 2, true);
    EXPECT_EQ(sprite->getTexture(), original);
    EXPECT_EQ(at(5, 5), 200);  // painted on the CPU already

    stroke({50, 50}, {60, 60}, game::DRAWTYPE_COPY, 2, true);  // due, but nothing changed
    EXPECT_EQ(sprite->getTexture(), original);
    EXPECT_EQ(paint->getDrawLockNum(), 3);

    stroke({7, 5}, {7, 5}, game::DRAWTYPE_COPY, 2, true);
    ASSERT_NE(sprite->getTexture(), original);
    EXPECT_EQ(paint->getDrawLockNum(), 0);
    EXPECT_EQ(sprite->getTexture()->readPixels().pixelAt(7, kH - 1 - 5) >> 24, 200u);
}

TEST_F(PaintCanvasTest, InterpolationBandsFollowTheStroke) {
    // Without interpolation a fast horizontal move leaves a gap.
    stroke({2, 5}, {16, 5}, game::DRAWTYPE_COPY, 1, false);
    EXPECT_EQ(at(16, 5), 200);
    EXPECT_EQ(at(9, 5), 100);

    // With it, every step paints a band; copy bands reach 5 pixels along the stroke.
    paint->clearDrawImage(canvasFile);
    stroke({2, 5}, {12, 5}, game::DRAWTYPE_COPY, 1, true);
    for (int x = 0; x <= 17; ++x) EXPECT_EQ(at(x, 5), 200) << x;
    EXPECT_EQ(at(18, 5), 100);
    EXPECT_EQ(at(7, 6), 200);  // bands are 2r + 1 across
    EXPECT_EQ(at(7, 7), 100);

    // Cover bands are one pixel long; a vertical move keeps every band at from.x.
    paint->clearDrawImage(canvasFile);
    stroke({10, 1}, {10, 8}, game::DRAWTYPE_CLEAR, 1, true);
    for (int y = 1; y <= 7; ++y) EXPECT_EQ(at(10, y), 140) << y;
    EXPECT_EQ(at(10, 8), 164);  // the disc at to and the last band
    EXPECT_EQ(at(9, 4), 140);
    EXPECT_EQ(at(10, 0), 100);
    EXPECT_EQ(at(10, 9), 100);

    // Less than a pixel sideways: the disc at to and one band at from.
    paint->clearDrawImage(canvasFile);
    stroke({3.2f, 5}, {3.7f, 5}, game::DRAWTYPE_CLEAR, 2, true);
    EXPECT_EQ(at(3, 5), 164);  // in both: 100 -> 140 -> 164
    EXPECT_EQ(at(1, 5), 140);  // band only
    EXPECT_EQ(at(3, 6), 140);  // disc only
}

TEST_F(PaintCanvasTest, CoverWeightsByDistanceAndBlendsOverlapsAgain) {
    // No movement: the disc, then one y-major band at from, 2r + 1 wide and one pixel high.
    stroke({10, 5}, {10, 5}, game::DRAWTYPE_COVER, 4, true);
    EXPECT_EQ(at(10, 5), 200);
    EXPECT_EQ(at(10, 7), 150);  // disc only, half weight
    EXPECT_EQ(at(12, 5), 175);  // disc and band: 150, then halfway on to 200
    EXPECT_EQ(at(14, 5), 100);  // band only, at the rim: the brush has no weight
}

TEST_F(PaintCanvasTest, BadInputPaintsNothingAndReadsNothingOutside) {
    paint->onDrawBegan({1, 1});
    paint->drawImage(nullptr, {5, 5}, canvasFile, brushFile, game::DRAWTYPE_COPY, 3, true);
    EXPECT_EQ(paint->getLastPoint(), Vec2(1, 1));
    EXPECT_EQ(paint->getDrawLockNum(), 0);

    // A canvas that cannot be decoded stays empty; nothing is painted or uploaded.
    eng::Texture* original = sprite->getTexture();
    for (int i = 0; i < 4; ++i) paint->drawImage(sprite, {5, 5}, dir.file("missing.png"), brushFile, game::DRAWTYPE_COPY, 3, true);
    EXPECT_TRUE(paint->getInitImageIcon(dir.file("missing.png"))->isEmpty());
    EXPECT_EQ(sprite->getTexture(), original);

    // A brush smaller than the canvas is only read where it has bytes.
    const std::string small = drawtest::writePng(dir, "small.png", drawtest::solidImage(4, 2, {200, 200, 200, 255}));
    paint->onDrawBegan({0, 9});
    paint->drawImage(sprite, {19, 0}, canvasFile, small, game::DRAWTYPE_COVER, 6, true);
    EXPECT_EQ(at(0, 9), 200);    // first bytes exist in both
    EXPECT_EQ(at(19, 0), 100);   // beyond the brush
}

TEST_F(PaintCanvasTest, ClearDrawImageReloadsTheCanvasAndDrawImageAllReplacesIt) {
    stroke({5, 5}, {5, 5}, game::DRAWTYPE_COPY, 2, false);
    ASSERT_EQ(at(5, 5), 200);
    paint->clearDrawImage(canvasFile);
    EXPECT_TRUE(painted().empty());
    paint->drawImageAll(canvasFile, brushFile);
    EXPECT_EQ(at(0, 0), 200);
    EXPECT_EQ(at(19, 9), 200);
    paint->clearDrawImage("never-used.png");  // no cached picture: nothing happens
}

TEST(DrawLineManagerTest, DrawsLinesIntoItsNodeAndSurvivesTheParentGoing) {
    test::Harness h;
    game::DrawLineManager* lines = game::DrawLineManager::getInstance();
    lines->onDrawMove({1, 1}, 3, {1, 0, 0, 1});  // no node yet: nothing
    eng::Node* parent = eng::Node::create();
    h.scene()->addChild(parent);
    lines->addDraw(parent);
    ASSERT_EQ(parent->getChildrenCount(), 1u);
    lines->onDrawBegin({0, 0});
    lines->onDrawMove({10, 10}, 3, {1, 0, 0, 1});
    parent->removeFromParent();
    h.step();
    lines->removeDraw();
    game::Singletons::dropAll();
}

}  // namespace
