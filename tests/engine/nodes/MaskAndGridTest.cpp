#include <gtest/gtest.h>

#include "engine/base/Create.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/NodeGrid.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "tests/engine/nodes/DrawTestUtil.h"
#include "tests/support/Harness.h"

using namespace drawtest;
using eng::Color4B;
using eng::Sprite;
using eng::Vec2;

namespace {

Sprite* solidSprite(int w, int h, Color4B c) {
    return Sprite::createWithTexture(eng::Texture::createWithImage(solidImage(w, h, c)));
}

}  // namespace

// A stencil 40 x 20 whose left half has alpha 200 and right half alpha 50, over white content
// covering the whole window.
TEST(ClippingNode, StencilAlphaDecidesWhatShows) {
    struct Case {
        const char* what;
        float threshold;
        bool inverted;
        int left, right, outside;  // expected grey level
    };
    const Case cases[] = {
        {"threshold 0", 0.f, false, 255, 255, 0},
        {"threshold 0.5", 0.5f, false, 255, 0, 0},
        {"threshold 0.5 inverted", 0.5f, true, 0, 255, 255},
        {"threshold 0 inverted", 0.f, true, 0, 0, 255},
        {"no alpha test", 1.f, false, 200, 50, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::Harness h(eng::Size(100, 100));
        eng::Texture* stencilPicture = eng::Texture::createWithImage(
            makeImage(40, 20, [](int x, int) { return Color4B(0, 0, 0, x < 20 ? 200 : 50); }));
        Sprite* stencil = Sprite::createWithTexture(stencilPicture);
        stencil->setPosition(50, 50);  // covers 30..70 x 40..60
        eng::ClippingNode* clip = eng::ClippingNode::create(stencil);
        clip->setAlphaThreshold(c.threshold);
        clip->setInverted(c.inverted);
        h.scene()->addChild(clip);
        Sprite* content = solidSprite(100, 100, kWhite);
        content->setAnchorPoint(Vec2(0, 0));
        clip->addChild(content);

        eng::Image frame = renderFrame();
        auto grey = [](int v) { return Color4B(uint8_t(v), uint8_t(v), uint8_t(v), 255); };
        EXPECT_PIXEL(frame, 40, 50, grey(c.left), 3);
        EXPECT_PIXEL(frame, 60, 50, grey(c.right), 3);
        EXPECT_PIXEL(frame, 50, 80, grey(c.outside), 3);
        EXPECT_PIXEL(frame, 10, 10, grey(c.outside), 3);
    }
}

TEST(ClippingNode, StencilMovesWithTheNodeAndContentKeepsItsOrder) {
    test::Harness h(eng::Size(100, 100));
    Sprite* stencil = solidSprite(20, 20, kWhite);
    eng::ClippingNode* clip = eng::ClippingNode::create(stencil);
    clip->setAlphaThreshold(0);
    clip->setPosition(30, 40);  // the stencil is in the clipping node's space: centred at (30, 40)
    h.scene()->addChild(clip);
    Sprite* under = solidSprite(100, 100, kRed);
    Sprite* over = solidSprite(10, 10, kGreen);
    clip->addChild(over, 1);
    clip->addChild(under, -1);
    eng::Image frame = renderFrame();
    EXPECT_PIXEL(frame, 30, 40, kGreen, 3);
    EXPECT_PIXEL(frame, 37, 47, kRed, 3);
    EXPECT_PIXEL(frame, 43, 40, kBlack, 3);  // outside the stencil
    EXPECT_PIXEL(frame, 70, 70, kBlack, 3);
}

// A grid mid-way through a tiled fade from the bottom-left: the tiles there are gone, the ones
// at the top-right whole, those between shrunk about their centres.
TEST(NodeGrid, DrawsTilesScaledAboutTheirCentres) {
    test::Harness h(eng::Size(120, 80));
    eng::NodeGrid* grid = eng::NodeGrid::create();
    h.scene()->addChild(grid);
    Sprite* content = solidSprite(120, 80, kWhite);
    content->setAnchorPoint(Vec2(0, 0));
    grid->addChild(content);
    EXPECT_GT(inkCount(renderFrame(), 0, 0, 120, 80), 9000);  // inactive: drawn plainly

    eng::TileGrid& tiles = grid->getTileGrid();
    tiles.reset(6, 4);  // tiles of 20 x 20
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 6; ++c) {
            float rank = float(c + r) / float(6 + 4 - 2);
            tiles.at(c, r) = rank < 0.4f ? 0.f : rank > 0.6f ? 1.f : 0.5f;
        }
    eng::Image frame = renderFrame();
    EXPECT_PIXEL(frame, 10, 10, kBlack, 3);     // tile (0, 0): gone
    EXPECT_PIXEL(frame, 30, 10, kBlack, 3);     // tile (1, 0): gone
    EXPECT_PIXEL(frame, 110, 70, kWhite, 3);    // tile (5, 3): whole, centre
    EXPECT_PIXEL(frame, 101, 61, kWhite, 3);    // and corner
    EXPECT_PIXEL(frame, 70, 30, kWhite, 3);     // tile (3, 1) at half size: centre
    EXPECT_PIXEL(frame, 62, 22, kBlack, 3);     // its corner is empty
    EXPECT_PIXEL(frame, 66, 26, kWhite, 3);     // inside the half-size square

    tiles.active = false;
    EXPECT_PIXEL(renderFrame(), 10, 10, kWhite, 3);
}

TEST(NodeGrid, GridRectLimitsTheTiles) {
    test::Harness h(eng::Size(120, 80));
    eng::NodeGrid* grid = eng::NodeGrid::create(eng::Rect(0, 0, 60, 80));
    h.scene()->addChild(grid);
    Sprite* content = solidSprite(120, 80, kWhite);
    content->setAnchorPoint(Vec2(0, 0));
    grid->addChild(content);
    grid->getTileGrid().reset(1, 1);
    grid->getTileGrid().at(0, 0) = 0.f;
    eng::Image frame = renderFrame();
    EXPECT_PIXEL(frame, 30, 40, kBlack, 3);
    EXPECT_PIXEL(frame, 90, 40, kWhite, 3);  // outside the grid: drawn as it is
}

namespace {

// A container clipping its children to its content box, as scroll views do.
class ClipBox : public eng::Node {
public:
    void visit(eng::Renderer& renderer, const eng::DrawContext& parent) override {
        if (!isVisible()) return;
        eng::DrawContext ctx = childContext(parent);
        renderer.pushClipRect(eng::Rect(eng::Vec2(), getContentSize()), ctx);
        for (eng::Node* child : getChildren()) child->visit(renderer, ctx);
        renderer.popClip();
    }
};

}  // namespace

TEST(Renderer, ClipRectsNestAndTurnWithTheNode) {
    test::Harness h(eng::Size(100, 100));
    auto* outer = eng::create<ClipBox>();
    outer->setContentSize(eng::Size(60, 60));
    outer->setPosition(10, 10);  // clips to 10..70
    h.scene()->addChild(outer);
    auto* inner = eng::create<ClipBox>();
    inner->setContentSize(eng::Size(40, 40));
    inner->setPosition(30, 30);  // 40..80 on screen, cut by the outer clip at 70
    outer->addChild(inner);
    Sprite* fill = solidSprite(100, 100, kGreen);
    fill->setAnchorPoint(Vec2(0, 0));
    fill->setPosition(-40, -40);  // covers the window
    inner->addChild(fill);
    Sprite* after = solidSprite(10, 10, kRed);  // drawn after the clips are gone
    after->setPosition(90, 90);
    h.scene()->addChild(after);

    eng::Image frame = renderFrame();
    EXPECT_PIXEL(frame, 45, 45, kGreen, 2);
    EXPECT_PIXEL(frame, 65, 65, kGreen, 2);
    EXPECT_PIXEL(frame, 75, 60, kBlack, 2);  // outside the outer clip
    EXPECT_PIXEL(frame, 35, 50, kBlack, 2);  // outside the inner clip
    EXPECT_PIXEL(frame, 90, 90, kRed, 2);

    // Turned by 45 degrees about its centre, the clip is a diamond.
    h.scene()->removeAllChildren();
    auto* turned = eng::create<ClipBox>();
    turned->setContentSize(eng::Size(40, 40));
    turned->setAnchorPoint(Vec2(0.5f, 0.5f));
    turned->setPosition(50, 50);
    turned->setRotation(45);
    h.scene()->addChild(turned);
    Sprite* cover = solidSprite(200, 200, kGreen);
    cover->setPosition(20, 20);
    turned->addChild(cover);
    frame = renderFrame();
    EXPECT_PIXEL(frame, 50, 50, kGreen, 2);
    EXPECT_PIXEL(frame, 50, 75, kGreen, 2);  // a corner of the diamond reaches 50 + 28
    EXPECT_PIXEL(frame, 33, 33, kBlack, 2);  // a corner of the upright box: cut away
    EXPECT_PIXEL(frame, 67, 67, kBlack, 2);
}
