/*
 * Checks how EatManager bites holes into a picture: a bite sets the alpha of the pixels it covers
 * to 0, keeps their colour and gives the sprite a new texture. The fixture writes a small
 * one-colour PNG, shows it at the origin and attaches it, so a point passed to onClick is also a
 * pixel position. Tests click and then compare the set of erased pixels with what a bite may take.
 * Attaching the same file again brings back the whole picture, which the loops use between bites.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "game/frame/Singletons.h"
#include "game/toolkit/EatManager.h"
#include "tests/engine/nodes/DrawTestUtil.h"
#include "tests/support/Harness.h"

namespace {

using drawtest::TempDir;
using eng::Vec2;
using game::EatManager;
using Pixels = std::set<std::pair<int, int>>;

constexpr int kW = 30;
constexpr int kH = 20;

class BiteEraserTest : public ::testing::Test {
protected:
    void SetUp() override {
        file = drawtest::writePng(dir, "cake.png", drawtest::solidImage(kW, kH, {90, 60, 30, 255}));
        attach();
    }
    // The manager and the texture cache outlive a single test, so both are emptied here, while the
    // harness and the temporary folder still exist.
    void TearDown() override {
        game::Singletons::dropAll();
        eng::TextureCache::getInstance().removeAllTextures();
    }
    void attach() {
        sprite = eng::Sprite::create(file);
        // With the anchor at the bottom left, the sprite covers x 0 to 30 and y 0 to 20 of the
        // scene.
        sprite->setAnchorPoint(Vec2(0, 0));
        h.scene()->addChild(sprite);
        eat = EatManager::getInstance();
        eat->addEatImage(sprite, file);
    }
    // Erased pixels (y up); colour bytes must stay.
    Pixels erased() const {
        Pixels found;
        const uint8_t* p = eat->getImage().getData();
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                // Image rows run from the top, while the tests count y from the bottom, so the row
                // is flipped. Pixel (10, 10) is in row 9 and starts at byte (9 * 30 + 10) * 4 =
                // 1120.
                const uint8_t* px = p + ((kH - 1 - y) * kW + x) * 4;
                EXPECT_EQ(px[0], 90);
                if (px[3] == 0) found.insert({x, y});
            }
        return found;
    }
    // Both corners are included: box(9, 9, 11, 11) holds 9 pixels.
    static Pixels box(int x0, int y0, int x1, int y1) {
        Pixels s;
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y) s.insert({x, y});
        return s;
    }

    test::Harness h;
    TempDir dir;
    std::string file;
    eng::Sprite* sprite = nullptr;
    EatManager* eat = nullptr;
};

TEST_F(BiteEraserTest, EachBiteIsOneOfTheFourShapesAndAllFourOccur) {
    // Bites of size 2 at (10, 10): disc, square, wide and tall rectangle.
    const Pixels disc = box(9, 9, 11, 11);
    // For size 2 the disc leaves the pixels at distance 2 along the axes, which makes it 3 by 3.
    // The square reaches 2 each way, and the rectangles reach 4 along their long side.
    const Pixels shapes[] = {disc, box(8, 8, 12, 12), box(6, 8, 14, 12), box(8, 6, 12, 14)};
    std::set<int> seen;
    for (int i = 0; i < 24; ++i) {
        // A fresh picture for each bite; merged bites would match none of the shapes.
        eat->addEatImage(sprite, file);
        eng::Texture* before = sprite->getTexture();
        eat->onClick(Vec2(10, 10), 2);
        EXPECT_NE(sprite->getTexture(), before);
        const Pixels got = erased();
        int match = -1;
        for (int k = 0; k < 4; ++k)
            if (got == shapes[k]) match = k;
        EXPECT_GE(match, 0) << "bite " << i << " erased " << got.size() << " pixels";
        seen.insert(match);
    }
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(BiteEraserTest, BitesAtTheEdgesAndOfSizeZero) {
    for (int i = 0; i < 12; ++i) {
        eat->addEatImage(sprite, file);
        // The longest reach is twice the size, here 6, so no pixel may lie beyond x = 6 or below y
        // = 19 - 6 = 13.
        eat->onClick(Vec2(0.5f, 19.5f), 3);  // top-left corner: only the part inside
        for (const auto& p : erased()) {
            EXPECT_LE(p.first, 6);
            EXPECT_GE(p.second, 13);
        }
        EXPECT_TRUE(erased().count({0, 19}));

        eat->addEatImage(sprite, file);
        eat->onClick(Vec2(5.5f, 5.5f), 0);  // at most the pixel under the point
        // Shapes vary from bite to bite, so both outcomes are accepted for size 0.
        const Pixels got = erased();
        EXPECT_TRUE(got.empty() || got == (Pixels{{5, 5}}));

        eat->addEatImage(sprite, file);
        eat->onClick(Vec2(-40, 50), 4);  // wholly outside
        EXPECT_TRUE(erased().empty());
    }
}

// Shapes can differ between the bites, so the test checks that pixels are kept, not an exact
// outline.
TEST_F(BiteEraserTest, BitesAddUpAndErasedPixelsStayErased) {
    eat->onClick(Vec2(10, 10), 2);
    const Pixels first = erased();
    eat->onClick(Vec2(10, 10), 2);
    eat->onClick(Vec2(20, 10), 2);
    const Pixels all = erased();
    for (const auto& p : first) EXPECT_TRUE(all.count(p));
    EXPECT_TRUE(all.count({20, 10}));
    // The last valid column in the bottom row, out of reach of the bites above, so exactly one
    // pixel is added.
    eat->onChangeRGB(29, 0);
    eat->onChangeRGB(30, 0);  // outside: ignored
    eat->onChangeRGB(-1, 0);
    EXPECT_TRUE(erased().count({29, 0}));
    EXPECT_EQ(erased().size(), all.size() + 1);
}

// Works without the fixture, which would attach a picture first, and therefore has to drop the
// singletons itself.
TEST(BiteEraserEmptyTest, NothingAttachedOrAnUnreadablePicture) {
    test::Harness h;
    EatManager::getInstance()->onClick(Vec2(1, 1), 3);  // nothing attached yet
    // The cast picks the touch overload; a null touch must be ignored.
    EatManager::getInstance()->onClick(static_cast<const eng::Touch*>(nullptr), 3);
    eng::Sprite* sprite = eng::Sprite::create();
    h.scene()->addChild(sprite);
    EatManager::getInstance()->addEatImage(sprite, "/nonexistent/cake.png");
    EatManager::getInstance()->onClick(Vec2(0, 0), 3);
    EatManager::getInstance()->onChangeRGB(0, 0);
    EXPECT_TRUE(EatManager::getInstance()->getImage().isEmpty());
    game::Singletons::dropAll();
}

}  // namespace
