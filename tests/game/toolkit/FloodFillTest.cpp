#include <gtest/gtest.h>

#include <string>

#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "game/frame/Singletons.h"
#include "game/toolkit/ColorManager.h"
#include "tests/engine/nodes/DrawTestUtil.h"
#include "tests/support/Harness.h"

namespace {

using drawtest::TempDir;
using eng::Color3B;
using eng::Color4B;
using eng::Vec2;
using game::ColorManager;

constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kInk{0, 0, 0, 255};
constexpr Color4B kGrey{128, 128, 128, 255};
constexpr Color3B kFill{10, 200, 30};

// A 12 x 8 drawing, rows given top first: '.' white, '#' black outline, 'g' grey, 'h' white
// at alpha 200. Placed at the window origin, so window points are pixels (y up).
const char* const kDrawing[] = {
    "....#..h....",
    "....#..h....",
    "....#..h....",
    "#####..h....",
    "....#..h..g.",
    "..g.#..h....",
    "....#..h..#.",
    "....#..h..#.",
};

class FloodFillTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Image picture = drawtest::makeImage(12, 8, [](int x, int y) {
            switch (kDrawing[y][x]) {
                case '#': return kInk;
                case 'g': return kGrey;
                case 'h': return Color4B{255, 255, 255, 200};
                default: return kWhite;
            }
        });
        file = drawtest::writePng(dir, "drawing.png", picture);
        sprite = eng::Sprite::create(file);
        sprite->setAnchorPoint(Vec2(0, 0));
        h.scene()->addChild(sprite);
        colors = ColorManager::getInstance();
        colors->addColorImage(sprite, file);
    }
    void TearDown() override {
        game::Singletons::dropAll();
        eng::TextureCache::getInstance().removeAllTextures();
    }
    // The drawing character after a fill: 'F' for the fill colour, else as in the source.
    char at(int x, int yUp) const {
        const eng::Image& image = colors->getImage();
        const uint8_t* p = image.getData() + ((7 - yUp) * 12 + x) * 4;
        EXPECT_EQ(p[3] == 255 || p[3] == 200, true) << "no fill marker may stay behind";
        if (p[0] == kFill.r && p[1] == kFill.g && p[2] == kFill.b) return 'F';
        return kDrawing[7 - yUp][x];
    }
    int filled() const {
        int n = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 12; ++x) n += at(x, y) == 'F';
        return n;
    }

    test::Harness h;
    TempDir dir;
    std::string file;
    eng::Sprite* sprite = nullptr;
    ColorManager* colors = nullptr;
};

TEST_F(FloodFillTest, FillStopsAtOutlineOtherColoursHalfAlphaAndEdges) {
    // Bottom-left room: 4 x 4 below the horizontal line, minus the grey pixel.
    eng::Texture* before = sprite->getTexture();
    colors->drawColor({1.5f, 0.5f}, kFill);
    EXPECT_EQ(filled(), 15);
    EXPECT_EQ(at(2, 2), 'g');
    EXPECT_EQ(at(0, 4), '#');
    EXPECT_NE(sprite->getTexture(), before);

    // The right side: everything white and opaque right of the half-alpha column, except the
    // grey pixel and the two black ones; the fill does not pass the column.
    colors->drawColor({9.5f, 7.5f}, kFill);
    EXPECT_EQ(filled(), 15 + 4 * 8 - 3);
    EXPECT_EQ(at(7, 3), 'h');
    EXPECT_EQ(at(5, 3), '.');
}

TEST_F(FloodFillTest, TouchesThatFillNothing) {
    eng::Texture* before = sprite->getTexture();
    colors->drawColor({4.5f, 3.5f}, kFill);  // black
    colors->drawColor({-1, 3}, kFill);       // outside
    colors->drawColor({12, 3}, kFill);
    EXPECT_EQ(sprite->getTexture(), before);
    EXPECT_FALSE(colors->onClickColor(0, 8));

    // A lone grey pixel: the fill starts at its neighbours, none of them grey.
    colors->drawColor({2.5f, 2.5f}, kFill);
    EXPECT_EQ(filled(), 0);
    EXPECT_NE(sprite->getTexture(), before);  // uploaded all the same

    // Filling with the area's own colour ends and changes nothing.
    colors->drawColor({1, 1}, Color3B(255, 255, 255));
    EXPECT_EQ(filled(), 0);
}

TEST_F(FloodFillTest, FiveSeedsFillNeighbouringAreasEachWithItsOwnTarget) {
    // At (5, 5) only the seed itself lies on the picture: the middle column room.
    colors->drawCircleColor({5.5f, 5.5f}, kFill);
    EXPECT_EQ(at(5, 5), 'F');
    EXPECT_EQ(at(1, 1), '.');
    EXPECT_EQ(at(1, 6), '.');
    // Near the left: the seed itself on white (top-left room), the one 10 right in the right side.
    colors->drawCircleColor({1.5f, 6.5f}, kFill);
    EXPECT_EQ(at(1, 6), 'F');
    EXPECT_EQ(at(11, 0), 'F');
}

TEST(FloodFillMissingTest, AnUnreadablePictureHasNoPixels) {
    test::Harness h;
    eng::Sprite* sprite = eng::Sprite::create();
    h.scene()->addChild(sprite);
    ColorManager::getInstance()->addColorImage(sprite, "/nonexistent/drawing.png");
    EXPECT_FALSE(ColorManager::getInstance()->onClickColor(0, 0));
    ColorManager::getInstance()->drawCircleColor({0, 0}, kFill);
    ColorManager::getInstance()->drawImageEnd();
    game::Singletons::dropAll();
}

}  // namespace
