/*
 * Checks what sprites put on the screen: a test writes small pictures to a temporary folder, loads
 * them by name, draws a frame and samples single pixels of it. The fixture owns the window and the
 * folder; it points the file lookup at that folder before a test and clears the shared lookup and
 * texture cache afterwards. Sprites must be in the harness's scene before renderFrame() for their
 * pixels to show. Sample points count y upwards, while texture rectangles count it down from the
 * picture's top. Expected colours follow from plain blending sums, with a small tolerance for
 * rounding.
 */
#include <gtest/gtest.h>

#include "engine/core/FileUtils.h"
#include "engine/core/Warning.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "tests/engine/nodes/DrawTestUtil.h"
#include "tests/support/Harness.h"

using namespace drawtest;
using eng::Color4B;
using eng::Sprite;
using eng::Vec2;

namespace {

// The file lookup and the texture cache are singletons that outlive a test, so the fixture has to
// tidy them. TearDown runs before the members are destroyed, so the lookup lets go of the folder
// while `dir` still exists.
struct SpriteDraw : ::testing::Test {
    test::Harness h{eng::Size(100, 80)};
    TempDir dir;
    std::string quadrants;
    void SetUp() override {
        quadrants = writePng(dir, "quadrants.png", quadrantImage(20, 10));
        // Lets tests load by bare names such as "white.png"; it has to be set before the first
        // Sprite::create.
        eng::FileUtils::getInstance().setDefaultRoot(dir.path());
    }
    void TearDown() override {
        eng::FileUtils::getInstance().setDefaultRoot("");
        // Tests reuse names for different pictures: "white.png" is 10 x 10 in one and 20 x 20 in
        // another, and "dim.png" has two colours. A texture kept from an earlier test could
        // otherwise stand in for the new file.
        eng::TextureCache::getInstance().removeAllTextures();
    }
};

}  // namespace

// Where each quadrant of the picture lands for a sprite placed and turned in various ways.
// The sprite covers 20 x 10 pixels; samples are taken 3 pixels in from each corner.
TEST_F(SpriteDraw, QuadrantsLandWhereTheTransformSays) {
    // Colours are listed by window corner, not by picture corner: flipped on x, `tl` is green
    // because the picture's right half lands on the left.
    struct Case {
        const char* what;
        std::function<void(Sprite*)> setup;
        Vec2 topLeft, topRight, bottomLeft, bottomRight;  // window points to sample
        Color4B tl, tr, bl, br;                          // expected colours there
    };
    // Centred at (50, 40) the sprite covers x 40 to 60 and y 35 to 45, so (43, 42) is 3 in from
    // the left and the top. Scaled by 2 it covers x 30 to 70 and y 30 to 50. Turned, it covers x
    // 45 to 55 and y 30 to 50, and the window's top left shows the picture's bottom left, blue.
    const Case cases[] = {
        {"centred at (50, 40)", [](Sprite* s) { s->setPosition(50, 40); }, {43, 42}, {57, 42}, {43, 38}, {57, 38},
         kRed, kGreen, kBlue, kWhite},
        {"anchor (0, 0) at (10, 20)", [](Sprite* s) { s->setAnchorPoint(Vec2(0, 0)); s->setPosition(10, 20); },
         {13, 27}, {27, 27}, {13, 23}, {27, 23}, kRed, kGreen, kBlue, kWhite},
        {"flipped on x", [](Sprite* s) { s->setPosition(50, 40); s->setFlippedX(true); }, {43, 42}, {57, 42},
         {43, 38}, {57, 38}, kGreen, kRed, kWhite, kBlue},
        {"flipped on y", [](Sprite* s) { s->setPosition(50, 40); s->setFlippedY(true); }, {43, 42}, {57, 42},
         {43, 38}, {57, 38}, kBlue, kWhite, kRed, kGreen},
        {"scaled by -1 on x", [](Sprite* s) { s->setPosition(50, 40); s->setScaleX(-1); }, {43, 42}, {57, 42},
         {43, 38}, {57, 38}, kGreen, kRed, kWhite, kBlue},
        // Clockwise by 90 degrees: the picture's top edge now faces right; it spans 10 x 20.
        {"rotated 90 degrees", [](Sprite* s) { s->setPosition(50, 40); s->setRotation(90); }, {47, 47}, {53, 47},
         {47, 33}, {53, 33}, kBlue, kRed, kWhite, kGreen},
        {"scaled by 2", [](Sprite* s) { s->setPosition(50, 40); s->setScale(2); }, {33, 47}, {67, 47}, {33, 33},
         {67, 33}, kRed, kGreen, kBlue, kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one scene, so the previous case's sprite must go or it would show in
        // this frame too.
        h.scene()->removeAllChildren();
        Sprite* s = Sprite::create("quadrants.png");
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getContentSize(), eng::Size(20, 10));
        c.setup(s);
        h.scene()->addChild(s);
        eng::Image frame = renderFrame();
        EXPECT_PIXEL(frame, int(c.topLeft.x), int(c.topLeft.y), c.tl, 8);
        EXPECT_PIXEL(frame, int(c.topRight.x), int(c.topRight.y), c.tr, 8);
        EXPECT_PIXEL(frame, int(c.bottomLeft.x), int(c.bottomLeft.y), c.bl, 8);
        EXPECT_PIXEL(frame, int(c.bottomRight.x), int(c.bottomRight.y), c.br, 8);
        // No case comes near this point; the lowest and leftmost sprite starts at (10, 20). Exact
        // black here means nothing spilled.
        EXPECT_PIXEL(frame, 2, 2, kBlack, 0);
    }
}

TEST_F(SpriteDraw, TextureRectShowsThatPartOnly) {
    eng::Texture* texture = eng::TextureCache::getInstance().addImage("quadrants.png");
    ASSERT_NE(texture, nullptr);
    // The top-right quadrant (green), stretched on screen by the node's scale.
    Sprite* s = Sprite::createWithTexture(texture, eng::Rect(10, 0, 10, 5));
    // The size follows the rectangle, not the whole 20 x 10 picture.
    EXPECT_EQ(s->getContentSize(), eng::Size(10, 5));
    s->setPosition(50, 40);
    s->setScale(4);
    h.scene()->addChild(s);
    eng::Image frame = renderFrame();
    // 10 x 5 at scale 4 covers x 30 to 70 and y 30 to 50. The first two points lie 2 inside
    // opposite corners; the black ones below lie 2 outside the left and right edges, where the
    // rest of the picture would show if it leaked.
    for (Vec2 p : {Vec2(32, 32), Vec2(68, 48), Vec2(50, 40)}) EXPECT_PIXEL(frame, int(p.x), int(p.y), kGreen, 8);
    EXPECT_PIXEL(frame, 28, 40, kBlack, 0);
    EXPECT_PIXEL(frame, 72, 40, kBlack, 0);
}

TEST_F(SpriteDraw, ChangingThePictureByFileResizesButKeepsPlacement) {
    writePng(dir, "wide.png", solidImage(30, 4, kWhite));
    Sprite* s = Sprite::create("quadrants.png");
    s->setAnchorPoint(Vec2(0, 1));
    s->setPosition(5, 6);
    s->setScale(2);
    // Anchor, position and scale are set before the change, so a reload that reset them would be
    // noticed. The rectangle must grow to the whole new picture, not keep the old 20 x 10.
    s->setTexture("wide.png");
    EXPECT_EQ(s->getContentSize(), eng::Size(30, 4));
    EXPECT_EQ(s->getTextureRect(), eng::Rect(0, 0, 30, 4));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(s->getPosition(), Vec2(5, 6));
    EXPECT_EQ(s->getScale(), 2.f);
    EXPECT_EQ(s->getFile(), "wide.png");
}

TEST_F(SpriteDraw, TintMultipliesAndOpacityCascades) {
    writePng(dir, "white.png", solidImage(10, 10, kWhite));
    eng::Node* parent = eng::Node::create();
    parent->setOpacity(128);
    parent->setColor(eng::Color3B(255, 0, 0));
    h.scene()->addChild(parent);

    Sprite* tinted = Sprite::create("white.png");  // own colour, parent does not cascade
    tinted->setPosition(20, 40);
    tinted->setColor(eng::Color3B(0, 255, 255));
    parent->addChild(tinted);
    Sprite* faded = Sprite::create("white.png");
    faded->setPosition(50, 40);
    faded->setOpacity(128);
    parent->addChild(faded);
    eng::Image frame = renderFrame();
    // Without cascading the parent's red and half opacity do not count: the first child stays full
    // cyan, and white at opacity 128 over black gives 128 in each channel.
    EXPECT_PIXEL(frame, 20, 40, Color4B(0, 255, 255, 255), 2);
    EXPECT_PIXEL(frame, 50, 40, Color4B(128, 128, 128, 255), 3);

    // With cascading, the parent's half opacity and red colour reach the children.
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    frame = renderFrame();
    // Colours multiply channel by channel: (0, 255, 255) times (255, 0, 0) is zero throughout. For
    // the white child the opacities multiply, 128 * 128 / 255 = 64, and only red survives the
    // tint.
    EXPECT_PIXEL(frame, 20, 40, Color4B(0, 0, 0, 255), 2);      // cyan times red
    EXPECT_PIXEL(frame, 50, 40, Color4B(64, 0, 0, 255), 3);     // a quarter of red
    EXPECT_EQ(faded->getOpacity(), 128);                        // own value read back as set
}

TEST_F(SpriteDraw, AdditiveSpritesBrighten) {
    writePng(dir, "dim.png", solidImage(20, 20, Color4B(100, 60, 0, 255)));
    // The sprites are 20 wide and cover x 30 to 50 and 40 to 60. They overlap from 40 to 50, so x
    // = 45 sees both while 35 and 55 see one each.
    for (float x : {40.f, 50.f}) {
        Sprite* s = Sprite::create("dim.png");
        s->setPosition(x, 40);
        s->setBlendFunc(eng::BlendFunc::additive());
        h.scene()->addChild(s);
    }
    eng::Image frame = renderFrame(Color4B(20, 20, 20, 255));
    EXPECT_PIXEL(frame, 35, 40, Color4B(120, 80, 20, 255), 2);  // one sprite over the background
    // Red is 20 + 100 + 100 = 220, green 20 + 60 + 60 = 140, and blue stays at the background's
    // 20.
    EXPECT_PIXEL(frame, 45, 40, Color4B(220, 140, 20, 255), 2);  // both
    EXPECT_PIXEL(frame, 55, 40, Color4B(120, 80, 20, 255), 2);

    // Normal blending covers instead.
    for (eng::Node* n : h.scene()->getChildren()) static_cast<Sprite*>(n)->setBlendFunc(eng::BlendFunc());
    frame = renderFrame(Color4B(20, 20, 20, 255));
    EXPECT_PIXEL(frame, 45, 40, Color4B(100, 60, 0, 255), 2);
}

TEST_F(SpriteDraw, DrawingOrderFollowsZ) {
    writePng(dir, "r.png", solidImage(10, 10, kRed));
    writePng(dir, "g.png", solidImage(10, 10, kGreen));
    Sprite* parent = Sprite::create("r.png");
    parent->setPosition(50, 40);
    h.scene()->addChild(parent);
    Sprite* behind = Sprite::create("g.png");
    // A child's position counts from the parent's lower left corner. Both squares are 10 x 10, so
    // they coincide and the sampled pixel shows only the one drawn last.
    behind->setPosition(5, 5);  // parent's centre, in its space
    parent->addChild(behind, -1);
    EXPECT_PIXEL(renderFrame(), 50, 40, kRed, 2);
    // The order changes on a child that is already attached, so sorting only when children are
    // added would leave red on top.
    behind->setLocalZOrder(1);
    EXPECT_PIXEL(renderFrame(), 50, 40, kGreen, 2);
    behind->setVisible(false);
    EXPECT_PIXEL(renderFrame(), 50, 40, kRed, 2);
}

TEST_F(SpriteDraw, MissingPictureGivesVisiblePlaceholderAndOneWarning) {
    eng::TextureCache::setPlaceholderSizeLookup([](const std::string& name) -> std::optional<eng::Size> {
        if (name == "sized/missing.png") return eng::Size(12, 8);
        return std::nullopt;
    });
    // Has to exist before the first create, or that warning would be missed. Loading the same name
    // for `a` and `b` checks that a repeat does not warn again.
    eng::WarningCatcher caught;
    Sprite* a = Sprite::create("sized/missing.png");
    Sprite* b = Sprite::create("sized/missing.png");
    Sprite* c = Sprite::create("other/missing.png");
    std::string err = caught.text();
    // Cleared before the first ASSERT, which on failure leaves the test at once and would keep the
    // lookup set for later tests.
    eng::TextureCache::setPlaceholderSizeLookup(nullptr);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(a->getContentSize(), eng::Size(12, 8));
    EXPECT_EQ(b->getContentSize(), eng::Size(12, 8));
    EXPECT_EQ(c->getContentSize(), eng::Size(1, 1));
    EXPECT_EQ(a->getFile(), "sized/missing.png");
    EXPECT_TRUE(a->getTexture()->isPlaceholder());
    // Counts how often a name occurs in the caught text; the search resumes one character after
    // each hit and ends at npos.
    auto count = [&err](const std::string& what) {
        size_t n = 0;
        for (size_t at = err.find(what); at != std::string::npos; at = err.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("sized/missing.png"), 1u) << err;
    EXPECT_EQ(count("other/missing.png"), 1u) << err;

    a->setPosition(50, 40);
    h.scene()->addChild(a);
    EXPECT_PIXEL(renderFrame(), 50, 40, kMagenta, 2);
}

// Turned sprites take another drawing path than upright ones: the same colours must come out.
TEST_F(SpriteDraw, TurnedSpritesBlendLikeUprightOnes) {
    writePng(dir, "white.png", solidImage(20, 20, kWhite));
    writePng(dir, "dim.png", solidImage(20, 20, Color4B(100, 60, 40, 255)));
    // 0 is the upright reference. The same expected colours serve all three angles because the
    // samples sit at or near the sprites' centres.
    for (float rotation : {0.f, 30.f, 45.f}) {
        SCOPED_TRACE(rotation);
        h.scene()->removeAllChildren();
        Sprite* tinted = Sprite::create("white.png");
        tinted->setPosition(25, 40);
        tinted->setRotation(rotation);
        tinted->setColor(eng::Color3B(255, 128, 0));
        tinted->setOpacity(128);
        h.scene()->addChild(tinted);
        // The centres are 4 apart and each half side is 10, so x = 70 is inside both lights at any
        // angle.
        for (float x : {68.f, 72.f}) {
            Sprite* light = Sprite::create("dim.png");
            light->setPosition(x, 40);
            light->setRotation(rotation);
            light->setBlendFunc(eng::BlendFunc::additive());
            light->setColor(eng::Color3B(255, 255, 128));
            h.scene()->addChild(light);
        }
        eng::Image frame = renderFrame(Color4B(20, 20, 20, 255));
        // Opacity 128 is about 0.5: red 128 + 10 = 138, green 64 + 10 = 74, blue 0 + 10 = 10.
        EXPECT_PIXEL(frame, 25, 40, Color4B(138, 74, 10, 255), 3);  // half of orange over the background
        // The tint halves only blue, 40 to 20 per light, so blue is 20 + 20 + 20 = 60.
        EXPECT_PIXEL(frame, 70, 40, Color4B(220, 140, 60, 255), 3);  // both lights, tinted, added
        // 20 above the centre; even at 45 degrees a corner reaches only about 14.
        EXPECT_PIXEL(frame, 25, 60, Color4B(20, 20, 20, 255), 0);    // away from the sprite
    }
}

// A large picture drawn scaled the same way frame after frame is scaled once and copied after
// that; moving it, scaling it again or changing its pixels must still show the truth.
TEST_F(SpriteDraw, LargeScaledPictureStaysRightAcrossFrames) {
    eng::Texture* texture = eng::Texture::createWithImage(quadrantImage(100, 100));
    Sprite* s = Sprite::createWithTexture(texture);
    s->setScale(3);
    s->setPosition(50, 40);  // 300 x 300 around it: the window (100 x 80) sees the middle
    h.scene()->addChild(s);
    // Samples 5 pixels diagonally from (cx, cy), the point where the four quadrants meet, so a
    // picture drawn at an old place or size shows a wrong colour near the seams. Returns the frame
    // for comparing.
    auto check = [&](float cx, float cy) {
        eng::Image frame = renderFrame();
        // Drops the fraction, 30.5 to 30; the samples are far enough from the seams for that not
        // to matter.
        int x = int(cx), y = int(cy);
        EXPECT_PIXEL(frame, x - 5, y + 5, kRed, 3);
        EXPECT_PIXEL(frame, x + 5, y + 5, kGreen, 3);
        EXPECT_PIXEL(frame, x - 5, y - 5, kBlue, 3);
        EXPECT_PIXEL(frame, x + 5, y - 5, kWhite, 3);
        return frame;
    };
    eng::Image first = check(50, 40);
    eng::Image second = check(50, 40);
    eng::Image third = check(50, 40);
    // Nothing changed between these two frames, so they must agree byte for byte, not just within
    // a tolerance.
    EXPECT_EQ(std::vector<uint8_t>(second.getData(), second.getData() + second.getDataSize()),
              std::vector<uint8_t>(third.getData(), third.getData() + third.getDataSize()));
    s->setPosition(30, 25);  // whole pixels
    // Checked twice after each change: once for the frame that follows it and once for a repeat,
    // which may reuse the scaled result.
    check(30, 25);
    check(30, 25);
    s->setPosition(30.5f, 25.25f);  // a fraction: scaled anew
    check(30.5f, 25.25f);
    check(30.5f, 25.25f);
    s->setScale(2.5f);
    check(30.5f, 25.25f);
    check(30.5f, 25.25f);
    // Only the texture's pixels change; the sprite is not touched. A scaled copy kept from the
    // last frame would still show the quadrants.
    texture->updateWithImage(solidImage(100, 100, kMagenta));
    EXPECT_PIXEL(renderFrame(), 30, 25, kMagenta, 3);
}
