// Renderer: skipping what later opaque pictures cover, checked pixel for pixel against drawing
// everything; and the scaled copies of large quads, which hold only the part on the target.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/NodeGrid.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureBackend.h"
#include "engine/widgets/ScrollView.h"
#include "tests/engine/nodes/DrawTestUtil.h"
#include "tests/support/Harness.h"

using namespace drawtest;
using eng::Color4B;
using eng::Node;
using eng::Sprite;
using eng::Vec2;

namespace {

constexpr int kW = 120, kH = 160;

// A picture with detail in every pixel, so that any difference shows.
eng::Image stripes(int w, int h, uint8_t alpha) {
    return makeImage(w, h, [alpha](int x, int y) {
        return Color4B(static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 5), static_cast<uint8_t>((x ^ y) * 3),
                       alpha);
    });
}

Sprite* picture(int w, int h, uint8_t alpha = 255) {
    return Sprite::createWithTexture(eng::Texture::createWithImage(stripes(w, h, alpha)));
}

// A picture of `w` x `h` covering the window box (x, y, w, h), origin bottom-left.
Sprite* placed(Node* parent, float x, float y, float w, float h, uint8_t alpha = 255) {
    Sprite* s = picture(static_cast<int>(w), static_cast<int>(h), alpha);
    s->setAnchorPoint(Vec2(0, 0));
    s->setPosition(x, y);
    parent->addChild(s);
    return s;
}

// Things of every kind for a cover to hide; the background, scaled up past the window, is
// itself a cover.
void clutter(Node* parent, bool background) {
    if (background) {
        Sprite* bg = picture(30, 40);
        bg->setPosition(kW / 2.f, kH / 2.f);
        bg->setScale(kW / 30.f * 1.3f, kH / 40.f * 1.1f);
        parent->addChild(bg);
    }
    Sprite* turned = picture(40, 30, 200);
    turned->setPosition(40, 60);
    turned->setRotation(25);
    parent->addChild(turned);
    Sprite* tinted = picture(30, 30);
    tinted->setPosition(80, 100);
    tinted->setColor(eng::Color3B(255, 120, 40));
    parent->addChild(tinted);
    Sprite* light = picture(30, 30, 120);
    light->setPosition(60, 40);
    light->setBlendFunc(eng::BlendFunc::additive());
    parent->addChild(light);
    eng::DrawNode* shapes = eng::DrawNode::create();
    shapes->drawDot(Vec2(30, 120), 12, eng::Color4F(0.2f, 0.9f, 0.3f, 0.8f));
    shapes->drawSegment(Vec2(10, 10), Vec2(110, 150), 3, eng::Color4F(1, 1, 0, 1));
    parent->addChild(shapes);
    eng::Label* label = eng::Label::createWithSystemFont("Lunavelle", "", 18);
    label->setPosition(60, 130);
    parent->addChild(label);
}

struct Case {
    const char* name;
    std::function<void(Node* scene)> build;
    bool skips;       // something must be skipped
    bool skipsClear;  // the clear must be skipped
    bool skipsLayers = false;  // a layer must be left undrawn
};

// Draws the running scene with and without skipping and compares every pixel.
void expectSameFrame(const Case& c, int frames = 3) {
    eng::Renderer skipping, reference;
    reference.setShortcuts(false);
    eng::Scene* scene = eng::Engine::getInstance().getRunningScene();
    for (int i = 0; i < frames; ++i) {  // scaled copies are made on the second frame
        skipping.renderScene(scene, kW, kH, Color4B(10, 20, 30, 255));
        reference.renderScene(scene, kW, kH, Color4B(10, 20, 30, 255));
        eng::Image a = skipping.frameImage(), b = reference.frameImage();
        ASSERT_EQ(a.getDataSize(), b.getDataSize());
        int differing = 0;
        for (size_t k = 0; k < a.getDataSize(); ++k) differing += a.getData()[k] != b.getData()[k];
        EXPECT_EQ(differing, 0) << "frame " << i;
    }
    EXPECT_EQ(skipping.skippedLastFrame() > 0, c.skips);
    EXPECT_EQ(skipping.clearSkippedLastFrame(), c.skipsClear);
    EXPECT_EQ(skipping.layersSkippedLastFrame() > 0, c.skipsLayers);
    EXPECT_EQ(reference.skippedLastFrame(), 0u);
    EXPECT_EQ(reference.layersSkippedLastFrame(), 0u);
}

// Draws `scene` `frames` times in a row with `renderer`; each frame must equal the scene drawn
// once by `reference`.
void expectFramesLikeReference(eng::Renderer& renderer, eng::Renderer& reference, Node* scene, int w, int h,
                               int frames) {
    reference.renderScene(scene, w, h);
    eng::Image expected = reference.frameImage();
    for (int frame = 0; frame < frames; ++frame) {
        renderer.renderScene(scene, w, h);
        eng::Image drawn = renderer.frameImage();
        EXPECT_EQ(pixelBytes(drawn), pixelBytes(expected)) << "frame " << frame;
    }
}

}  // namespace

TEST(CoverSkip, FramesEqualDrawingEverything) {
    const Case cases[] = {
        {"nothing covers", [](Node* s) { clutter(s, false); }, false, false},
        {"a full-window cover", [](Node* s) { clutter(s, true); placed(s, 0, 0, kW, kH); }, true, true},
        {"a cover larger than the window, scaled",
         [](Node* s) {
             clutter(s, true);
             Sprite* cover = picture(50, 50);
             cover->setPosition(kW / 2.f, kH / 2.f);
             cover->setScale(3.5f);
             s->addChild(cover);
         },
         true, true},
        {"a cover of the left half",
         [](Node* s) {
             clutter(s, false);
             placed(s, 10, 10, 20, 20);  // on the left: hidden
             placed(s, 0, 0, kW / 2.f, kH);
             placed(s, 70, 10, 20, 20);  // on the right: stays
         },
         true, false},
        {"what is drawn after the cover stays",
         [](Node* s) {
             placed(s, 0, 0, kW, kH);
             clutter(s, false);
         },
         false, true},
        {"a faded cover hides nothing",
         [](Node* s) {
             clutter(s, false);
             placed(s, 0, 0, kW, kH)->setOpacity(254);
         },
         false, false},
        {"a tinted cover hides nothing",
         [](Node* s) {
             clutter(s, false);
             placed(s, 0, 0, kW, kH)->setColor(eng::Color3B(250, 255, 255));
         },
         false, false},
        {"a turned cover hides nothing",
         [](Node* s) {
             clutter(s, false);
             Sprite* cover = picture(400, 400);
             cover->setPosition(kW / 2.f, kH / 2.f);
             cover->setRotation(30);
             s->addChild(cover);
         },
         false, false},
        {"a cover with see-through pixels hides nothing",
         [](Node* s) {
             clutter(s, false);
             placed(s, 0, 0, kW, kH, 254);
         },
         false, false},
        {"an additive cover hides nothing",
         [](Node* s) {
             clutter(s, false);
             placed(s, 0, 0, kW, kH)->setBlendFunc(eng::BlendFunc::additive());
         },
         false, false},
        {"a cover in a scroll view hides only inside its clip",
         [](Node* s) {
             clutter(s, false);
             placed(s, 30, 40, 10, 10);  // inside the clip: hidden
             eng::ScrollView* view = eng::ScrollView::create(eng::Size(60, 80));
             view->setPosition(20, 30);
             s->addChild(view);
             placed(view->getContainer(), -200, -200, 600, 600);
             placed(s, 30, 40, 10, 10);  // drawn after the view: stays
         },
         true, false},
        {"a clipping node and a tiled grid under a cover",
         [](Node* s) {
             Sprite* stencil = picture(40, 40, 128);
             stencil->setPosition(60, 80);
             eng::ClippingNode* clip = eng::ClippingNode::create(stencil);
             clip->setAlphaThreshold(0.3f);
             s->addChild(clip);
             clutter(clip, true);
             eng::NodeGrid* grid = eng::NodeGrid::create();
             s->addChild(grid);
             clutter(grid, true);
             grid->getTileGrid().reset(4, 4);
             grid->getTileGrid().at(1, 1) = 0.5f;
             placed(s, 0, 0, kW, kH);
         },
         true, true, true},
        {"a clipping node half under a cover is drawn",
         [](Node* s) {
             Sprite* stencil = picture(40, 40, 128);
             stencil->setPosition(60, 80);
             eng::ClippingNode* clip = eng::ClippingNode::create(stencil);
             s->addChild(clip);
             clutter(clip, false);
             placed(s, 0, 0, kW, 80);
         },
         false, false},
        {"a tiled grid over a cover",
         [](Node* s) {
             placed(s, 0, 0, kW, kH);
             eng::NodeGrid* grid = eng::NodeGrid::create();
             s->addChild(grid);
             placed(grid, 0, 0, kW, kH);
             grid->getTileGrid().reset(4, 4);
             grid->getTileGrid().at(2, 2) = 0.f;
         },
         false, true},
        {"a cover inside a faded parent hides nothing",
         [](Node* s) {
             clutter(s, false);
             Node* parent = Node::create();
             parent->setCascadeOpacityEnabled(true);
             parent->setOpacity(128);
             s->addChild(parent);
             placed(parent, 0, 0, kW, kH);
         },
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::Harness h(eng::Size(kW, kH));
        c.build(h.scene());
        expectSameFrame(c);
    }
}

// A large background scaled up, moved about, partly off the window and faded: each frame must
// equal the same scene drawn straight, without a scaled copy.
TEST(ScaledCopy, HoldsOnlyThePartOnTheTargetAndNeverGoesStale) {
    const int w = 400, h = 300;
    test::Harness harness(eng::Size(w, h));
    eng::Texture* shared = eng::Texture::createWithImage(stripes(100, 80, 255));
    Sprite* bg = Sprite::createWithTexture(shared);
    bg->setScale(4.5f);  // 450 x 360 on the window
    harness.scene()->addChild(bg);
    eng::Renderer renderer, reference;
    reference.setShortcuts(false);
    const struct {
        const char* name;
        Vec2 at;
        uint8_t opacity;  // faded quads are drawn through a mask
    } moves[] = {
        {"centred", {200, 150}, 255},          {"again", {200, 150}, 255},
        {"one pixel right", {201, 150}, 255},  {"two pixels down", {201, 148}, 255},
        {"half a pixel", {201.5f, 148}, 255},  {"partly off the left", {100, 150}, 255},
        {"faded", {100, 150}, 120},            {"faded and moved", {130, 151}, 60},
        {"back", {200, 150}, 255},
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(move.name);
        bg->setPosition(move.at);
        bg->setOpacity(move.opacity);
        renderer.renderScene(harness.scene(), w, h);
        renderer.renderScene(harness.scene(), w, h);  // the second draw in a row uses the copy
        eng::Image cached = renderer.frameImage();
        reference.renderScene(harness.scene(), w, h);
        eng::Image expected = reference.frameImage();
        EXPECT_EQ(pixelBytes(cached), pixelBytes(expected));

        const eng::Texture::Backend::ScaledCopy& copy = shared->backend()->scaled;
        ASSERT_NE(copy.image, nullptr);
        EXPECT_LE(copy.width, w) << "only the columns on the window";
        EXPECT_LE(copy.height, h);
    }
}

// A large picture from a file drawn under a cover and then uncovered: its scaled copy is made
// ahead while it is covered and serves its first visible draw, but only where the quad stands
// exactly where it stood when covered. Every frame equals the scene drawn straight.
TEST(ScaledCopy, MadeAheadWhileCoveredGivesTheSamePixels) {
    const int w = 400, h = 300;
    test::Harness harness(eng::Size(w, h));
    TempDir dir;
    writePng(dir, "bg.png", stripes(100, 80, 255));
    eng::Texture* file = eng::TextureCache::getInstance().addImage(dir.file("bg.png"));
    ASSERT_NE(file, nullptr);
    file->retain();
    const struct {
        const char* name;
        Vec2 covered, shown;
        uint8_t opacity;
        bool ahead;  // the first visible draw uses the copy made ahead
    } cases[] = {
        {"shown where it was covered", {200, 150}, {200, 150}, 255, true},
        {"faded", {200, 150}, {200, 150}, 120, true},
        {"partly off the window", {100, 170}, {100, 170}, 255, true},
        {"moved a pixel", {200, 150}, {201, 150}, 255, false},
        {"moved half a pixel", {200, 150}, {200, 150.5f}, 255, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const eng::Texture::Backend::ScaledCopy& copy = file->backend()->scaled;
        file->backend()->scaled.drop();
        Sprite* bg = Sprite::createWithTexture(file);
        bg->setScale(4.5f);  // 450 x 360 on the window
        bg->setPosition(c.covered);
        bg->setOpacity(c.opacity);
        harness.scene()->addChild(bg);
        Sprite* cover = placed(harness.scene(), 0, 0, w, h);
        eng::Renderer renderer, reference;
        reference.setShortcuts(false);
        renderer.renderScene(harness.scene(), w, h);
        EXPECT_NE(copy.ahead, nullptr) << "made ahead while covered";

        cover->removeFromParent();
        bg->setPosition(c.shown);
        reference.renderScene(harness.scene(), w, h);
        eng::Image expected = reference.frameImage();
        for (int frame = 0; frame < 2; ++frame) {
            renderer.renderScene(harness.scene(), w, h);
            if (frame == 0) {
                EXPECT_EQ(copy.image != nullptr, c.ahead);
                EXPECT_EQ(copy.ahead, nullptr);
            }
            eng::Image drawn = renderer.frameImage();
            EXPECT_EQ(pixelBytes(drawn), pixelBytes(expected))
                << "frame " << frame;
        }
        bg->removeFromParent();
    }
    file->release();
    eng::TextureCache::getInstance().removeAllTextures();
}

// A picture that stays covered far longer than a curtain lasts lets its copy go, and is drawn
// right when it shows again.
TEST(ScaledCopy, LetGoWhenCoveredForLong) {
    const int w = 400, h = 300;
    test::Harness harness(eng::Size(w, h));
    TempDir dir;
    writePng(dir, "bg.png", stripes(100, 80, 255));
    eng::Texture* file = eng::TextureCache::getInstance().addImage(dir.file("bg.png"));
    ASSERT_NE(file, nullptr);
    file->retain();
    const eng::Texture::Backend::ScaledCopy& copy = file->backend()->scaled;
    Sprite* bg = Sprite::createWithTexture(file);
    bg->setScale(4.5f);
    bg->setPosition(200, 150);
    harness.scene()->addChild(bg);
    Sprite* cover = placed(harness.scene(), 0, 0, w, h);
    eng::Renderer renderer, reference;
    reference.setShortcuts(false);
    renderer.renderScene(harness.scene(), w, h);
    EXPECT_NE(copy.ahead, nullptr) << "made ahead while covered";
    for (int frame = 0; frame < 60; ++frame) renderer.renderScene(harness.scene(), w, h);
    EXPECT_TRUE(copy.ahead != nullptr || copy.image != nullptr) << "kept while a curtain may cover it";
    for (int frame = 0; frame < 200; ++frame) renderer.renderScene(harness.scene(), w, h);
    EXPECT_EQ(copy.ahead, nullptr);
    EXPECT_EQ(copy.image, nullptr);

    cover->removeFromParent();
    expectFramesLikeReference(renderer, reference, harness.scene(), w, h, 3);
    EXPECT_NE(copy.image, nullptr) << "a copy again once shown";
    bg->removeFromParent();
    file->release();
    eng::TextureCache::getInstance().removeAllTextures();
}

// A picture whose last owner lets it go while the renderer still holds its copy from the
// frame before (an advert replaced): the renderer's hold is the last, and the next frames
// must neither touch it after it is gone nor draw anything stale.
TEST(ScaledCopy, OutlivesItsLastOtherOwner) {
    const int w = 400, h = 300;
    test::Harness harness(eng::Size(w, h));
    Sprite* bg = picture(100, 80);
    bg->setScale(4.5f);
    bg->setPosition(200, 150);
    harness.scene()->addChild(bg);
    eng::Renderer renderer, reference;
    reference.setShortcuts(false);
    for (int frame = 0; frame < 3; ++frame) renderer.renderScene(harness.scene(), w, h);
    ASSERT_NE(bg->getTexture()->backend()->scaled.image, nullptr);
    bg->removeFromParent();  // the sprite held the only other reference
    eng::AutoreleasePool::getInstance().clear();
    expectFramesLikeReference(renderer, reference, harness.scene(), w, h, 3);
}

// A large picture of one colour (a dimming sheet) is filled, not copied: over detail, faded,
// moved by half a pixel, partly off the window, in each blend mode it may be drawn with, and
// opaque or not, every frame equals the scene drawn straight and no scaled copy is kept. A
// picture with one pixel of another colour still gets its copy.
TEST(ScaledCopy, OneColourPicturesAreFilledWithoutACopy) {
    const int w = 400, h = 300;
    test::Harness harness(eng::Size(w, h));
    Sprite* under = picture(100, 80);
    under->setScale(4.5f);
    under->setPosition(w / 2.f, h / 2.f);
    harness.scene()->addChild(under);
    const struct {
        const char* name;
        Color4B colour;
        eng::BlendFunc blend;
        Vec2 at;
        uint8_t opacity;
    } cases[] = {
        {"a dimming sheet", {0, 0, 0, 170}, eng::BlendFunc::alphaPremultiplied(), {200, 150}, 255},
        {"moved by half a pixel, faded", {30, 60, 90, 120}, eng::BlendFunc::alphaPremultiplied(), {180.5f, 140}, 90},
        {"partly off the window", {255, 255, 255, 40}, eng::BlendFunc::alphaPremultiplied(), {40, 20}, 255},
        {"opaque", {200, 100, 50, 255}, eng::BlendFunc::alphaPremultiplied(), {210, 150}, 255},
        {"added light", {90, 40, 10, 200}, eng::BlendFunc::additive(), {200, 150}, 200},
    };
    eng::Renderer renderer, reference;
    reference.setShortcuts(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Texture* sheet = eng::Texture::createWithImage(solidImage(90, 140, c.colour));
        Sprite* s = Sprite::createWithTexture(sheet);
        s->setScale(3.6f);
        s->setPosition(c.at);
        s->setOpacity(c.opacity);
        s->setBlendFunc(c.blend);
        harness.scene()->addChild(s);
        expectFramesLikeReference(renderer, reference, harness.scene(), w, h, 3);
        EXPECT_EQ(sheet->backend()->scaled.image, nullptr) << "no scaled copy";
        s->removeFromParent();
    }

    eng::Image almost = makeImage(90, 140, [](int x, int y) {
        return x == 45 && y == 70 ? Color4B(0, 0, 0, 171) : Color4B(0, 0, 0, 170);
    });
    eng::Texture* nearly = eng::Texture::createWithImage(almost);
    Sprite* s = Sprite::createWithTexture(nearly);
    s->setScale(3.6f);
    s->setPosition(200, 150);
    harness.scene()->addChild(s);
    for (int frame = 0; frame < 2; ++frame) renderer.renderScene(harness.scene(), w, h);
    EXPECT_NE(nearly->backend()->scaled.image, nullptr) << "one pixel apart: a picture like any other";
}

// Copies keep within their memory budget: with room for one window's worth, the background
// drawn first gets its copy and the picture over it is drawn straight, with the same pixels;
// once the background goes, the other gets a copy. A copy made ahead for a covered picture
// gives way to a picture that shows, and none is made for it again while it stays covered.
TEST(ScaledCopy, KeepWithinTheirBudget) {
    const int w = 400, h = 300;
    test::Harness harness(eng::Size(w, h));
    TempDir dir;
    writePng(dir, "bg.png", stripes(100, 80, 255));
    writePng(dir, "over.png", stripes(100, 80, 140));
    eng::TextureCache& cache = eng::TextureCache::getInstance();
    eng::Texture* bgPicture = cache.addImage(dir.file("bg.png"));
    eng::Texture* overPicture = cache.addImage(dir.file("over.png"));
    ASSERT_TRUE(bgPicture && overPicture);
    const eng::Texture::Backend::ScaledCopy& bgCopy = bgPicture->backend()->scaled;
    const eng::Texture::Backend::ScaledCopy& overCopy = overPicture->backend()->scaled;
    auto add = [&](eng::Texture* t, Vec2 at) {
        Sprite* s = Sprite::createWithTexture(t);
        s->setScale(4.5f);
        s->setPosition(at);
        harness.scene()->addChild(s);
        return s;
    };
    Sprite* bg = add(bgPicture, {200, 150});
    Sprite* over = add(overPicture, {210, 140});
    eng::Renderer renderer, reference;
    reference.setShortcuts(false);
    renderer.setCopyBudget(static_cast<size_t>(w) * h * 4u + 1024u);
    auto expectSame = [&](const char* when) {
        SCOPED_TRACE(when);
        expectFramesLikeReference(renderer, reference, harness.scene(), w, h, 3);
    };
    expectSame("both shown");
    EXPECT_NE(bgCopy.image, nullptr) << "drawn first, copied";
    EXPECT_EQ(overCopy.image, nullptr) << "no room left: drawn straight";
    bg->removeFromParent();
    expectSame("the background gone");
    EXPECT_NE(overCopy.image, nullptr);

    // The shown picture's copy went when it was covered; the covered background has its copy
    // made ahead; then a third picture shows and needs the room.
    over->removeFromParent();
    bg = add(bgPicture, {200, 150});
    Sprite* cover = placed(harness.scene(), 0, 0, w, h);
    for (int frame = 0; frame < 3; ++frame) renderer.renderScene(harness.scene(), w, h);
    EXPECT_TRUE(bgCopy.ahead != nullptr || bgCopy.image != nullptr) << "made ahead while covered";
    Sprite* shown = add(overPicture, {190, 150});
    expectSame("a picture shows over the cover");
    EXPECT_NE(overCopy.image, nullptr) << "the shown picture has the room";
    EXPECT_EQ(bgCopy.ahead, nullptr);
    EXPECT_EQ(bgCopy.image, nullptr) << "the copy made ahead gave way";
    cover->removeFromParent();
    shown->removeFromParent();
    expectSame("the background uncovered");
    EXPECT_NE(bgCopy.image, nullptr) << "a copy again once it shows";

    // A layer shares the budget: a clipping node over half the window leaves too little room
    // for the background's copy, which goes at once; without it the copy comes back.
    Sprite* stencil = picture(100, 75, 200);
    stencil->setScale(2.f);
    stencil->setPosition(w / 2.f, h / 2.f);
    eng::ClippingNode* clip = eng::ClippingNode::create(stencil);
    placed(clip, 0, 0, w, h, 180);
    harness.scene()->addChild(clip);
    expectSame("a clipping node's layers over the background");
    EXPECT_EQ(bgCopy.image, nullptr) << "the layers took the room";
    clip->removeFromParent();
    expectSame("the clipping node gone");
    EXPECT_NE(bgCopy.image, nullptr);
    harness.scene()->removeAllChildren();
    cache.removeAllTextures();
}

// Copies made ahead are only for pictures from files, untinted, and not for those that fit the
// window unscaled.
TEST(ScaledCopy, NotMadeAheadForOtherPictures) {
    const int w = 400, h = 300;
    test::Harness harness(eng::Size(w, h));
    TempDir dir;
    writePng(dir, "bg.png", stripes(100, 80, 255));
    writePng(dir, "big.png", stripes(400, 300, 255));
    eng::TextureCache& cache = eng::TextureCache::getInstance();
    const struct {
        const char* name;
        std::function<Sprite*()> make;
    } cases[] = {
        {"a picture made in memory", [] { return picture(100, 80); }},
        {"a tinted picture",
         [&] {
             Sprite* s = Sprite::createWithTexture(cache.addImage(dir.file("bg.png")));
             s->setColor(eng::Color3B(200, 255, 255));
             return s;
         }},
        {"an unscaled picture", [&] { return Sprite::createWithTexture(cache.addImage(dir.file("big.png"))); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* s = c.make();
        s->getTexture()->backend()->scaled.drop();
        if (s->getContentSize().width < w) s->setScale(4.5f);
        s->setPosition(w / 2.f, h / 2.f);
        harness.scene()->addChild(s);
        placed(harness.scene(), 0, 0, w, h);
        eng::Renderer renderer;
        renderer.renderScene(harness.scene(), w, h);
        EXPECT_GT(renderer.skippedLastFrame(), 0u);
        EXPECT_EQ(s->getTexture()->backend()->scaled.ahead, nullptr);
        harness.scene()->removeAllChildren();
    }
    cache.removeAllTextures();
}

// Clipped drawing through a stencil of graded alpha, in every mode of the alpha test and
// inverted or not, over a background, equals drawing straight; the window is large enough
// for the pass to be spread over the workers.
TEST(CoverSkip, ClippedDrawingEqualsDrawingStraight) {
    const int w = 400, h = 300;
    test::Harness harness(eng::Size(w, h));
    const struct {
        float threshold;
        bool inverted;
    } modes[] = {{0.05f, false}, {0.5f, false}, {1.f, false}, {0.5f, true}, {1.f, true}};
    eng::Renderer renderer, reference;
    reference.setShortcuts(false);
    for (const auto& mode : modes) {
        SCOPED_TRACE(std::to_string(mode.threshold) + (mode.inverted ? " inverted" : ""));
        Sprite* under = picture(100, 80);
        under->setScale(4.5f);
        under->setPosition(w / 2.f, h / 2.f);
        harness.scene()->addChild(under);
        Sprite* stencil = Sprite::createWithTexture(eng::Texture::createWithImage(makeImage(60, 50, [](int x, int y) {
            return Color4B(255, 255, 255, static_cast<uint8_t>((x * 4 + y * 3) % 256));
        })));
        stencil->setScale(5.f);
        stencil->setPosition(w / 2.f, h / 2.f);
        eng::ClippingNode* clip = eng::ClippingNode::create(stencil);
        clip->setAlphaThreshold(mode.threshold);
        clip->setInverted(mode.inverted);
        harness.scene()->addChild(clip);
        Sprite* content = Sprite::createWithTexture(eng::Texture::createWithImage(makeImage(80, 60, [](int x, int y) {
            return Color4B(static_cast<uint8_t>(x * 3), static_cast<uint8_t>(y * 4), 90,
                           static_cast<uint8_t>(255 - (x * 2 + y * 5) % 256));
        })));
        content->setScale(4.f);
        content->setPosition(w / 2.f + 10, h / 2.f - 5);
        clip->addChild(content);
        expectFramesLikeReference(renderer, reference, harness.scene(), w, h, 2);
        harness.scene()->removeAllChildren();
    }
}

// Large turned quads, plain, tinted and faded, or additive, drawn in bands over the workers,
// equal drawing them on one thread.
TEST(CoverSkip, TurnedQuadsInBandsEqualDrawingStraight) {
    const int w = 400, h = 300;
    test::Harness harness(eng::Size(w, h));
    placed(harness.scene(), 0, 0, w, h);
    const struct {
        float rotation;
        eng::Color3B colour;
        uint8_t opacity;
        bool additive;
    } quads[] = {{20.f, eng::Color3B::white(), 255, false},
                 {-35.f, eng::Color3B(255, 120, 40), 200, false},
                 {75.f, eng::Color3B(90, 200, 255), 160, true}};
    for (const auto& q : quads) {
        Sprite* s = picture(100, 80, 220);
        s->setScale(3.5f);
        s->setRotation(q.rotation);
        s->setPosition(w / 2.f + q.rotation, h / 2.f);
        s->setColor(q.colour);
        s->setOpacity(q.opacity);
        if (q.additive) s->setBlendFunc(eng::BlendFunc::additive());
        harness.scene()->addChild(s);
    }
    eng::Renderer renderer, reference;
    reference.setShortcuts(false);
    expectFramesLikeReference(renderer, reference, harness.scene(), w, h, 2);
}

// A group whose drawing is one large scaled picture keeps that picture's scaled copy as its
// pixels instead of drawing it into a layer (the curtain under its tiles, a stencil): tiled,
// clipped, over part of the group's box, or drawn over by more, it equals drawing straight.
TEST(CoverSkip, GroupsOfOneScaledPictureEqualDrawingStraight) {
    const int w = 300, h = 400;
    const struct {
        const char* name;
        uint8_t alpha;  // of the picture
        float scale;    // 4: past the window on every side
        bool more;      // something drawn into the group after it
        bool clipped;   // a clipping node rather than a grid
    } cases[] = {
        {"an opaque picture under tiles", 255, 4.f, false, false},
        {"a see-through picture under tiles", 180, 4.f, false, false},
        {"more drawn after the picture", 255, 4.f, true, false},
        {"a picture over part of the tiles", 255, 2.5f, false, false},
        {"a clipping node's content", 255, 4.f, false, true},
        {"a clipping node's see-through content", 150, 4.f, false, true},
        {"content over part of a clipping node's box", 255, 1.6f, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::Harness harness(eng::Size(w, h));
        placed(harness.scene(), 0, 0, w, h);
        Node* group = nullptr;
        if (c.clipped) {
            Sprite* stencil = picture(50, 60, 128);
            stencil->setScale(5.f);
            stencil->setPosition(w / 2.f, h / 2.f);
            eng::ClippingNode* clip = eng::ClippingNode::create(stencil);
            clip->setAlphaThreshold(0.4f);
            group = clip;
        } else {
            eng::NodeGrid* grid = eng::NodeGrid::create();
            grid->getTileGrid().reset(4, 4);
            grid->getTileGrid().at(0, 0) = 0.f;
            grid->getTileGrid().at(1, 2) = 0.6f;
            grid->getTileGrid().at(3, 3) = 0.3f;
            group = grid;
        }
        harness.scene()->addChild(group);
        Sprite* big = picture(100, 120, c.alpha);
        big->setScale(c.scale);
        big->setPosition(w / 2.f + 7, h / 2.f - 5);
        group->addChild(big);
        if (c.more) placed(group, 40, 50, 60, 70, 200);
        eng::Renderer renderer, reference;
        reference.setShortcuts(false);
        expectFramesLikeReference(renderer, reference, harness.scene(), w, h, 3);
    }
}

// A layer's surface is used again frame after frame: it is cleared before drawing unless the
// first drawing into it paints all of it opaque, so nothing of an earlier frame shows through.
TEST(CoverSkip, ReusedLayersShowNothingOfEarlierFrames) {
    test::Harness h(eng::Size(kW, kH));
    eng::NodeGrid* grid = eng::NodeGrid::create();
    h.scene()->addChild(grid);
    Sprite* whole = placed(grid, 0, 0, kW, kH);
    Sprite* part = placed(grid, 20, 30, 40, 50);
    Sprite* seeThrough = placed(grid, 0, 0, kW, kH, 128);
    grid->getTileGrid().reset(4, 4);
    grid->getTileGrid().at(1, 2) = 0.5f;
    const struct {
        const char* name;
        bool whole, part, seeThrough;
    } frames[] = {
        {"painted whole", true, true, false},
        {"only a part painted", false, true, false},
        {"painted whole again", true, false, false},
        {"painted see-through", false, false, true},
        {"nothing drawn", false, false, false},
    };
    eng::Renderer renderer, reference;
    reference.setShortcuts(false);
    for (const auto& f : frames) {
        SCOPED_TRACE(f.name);
        whole->setVisible(f.whole);
        part->setVisible(f.part);
        seeThrough->setVisible(f.seeThrough);
        renderer.renderScene(h.scene(), kW, kH, Color4B(10, 20, 30, 255));
        reference.renderScene(h.scene(), kW, kH, Color4B(10, 20, 30, 255));
        eng::Image a = renderer.frameImage(), b = reference.frameImage();
        EXPECT_EQ(pixelBytes(a), pixelBytes(b));
    }
}

// A layer's pixels hold only its box: one surface serves the whole window (a grid) in one
// frame and a clipping node's box elsewhere in the next, and drawn either way it shows nothing
// of its other use. The window is no multiple of the surfaces' block size, so they are larger
// than their boxes.
TEST(CoverSkip, LayersMovedBetweenBoxesShowNothingStale) {
    constexpr int w = 500, h = 620;
    test::Harness harness(eng::Size(w, h));
    eng::NodeGrid* grid = eng::NodeGrid::create();
    harness.scene()->addChild(grid);
    placed(grid, 0, 0, w, h, 200);
    grid->getTileGrid().reset(4, 4);
    grid->getTileGrid().at(2, 1) = 0.5f;
    grid->getTileGrid().at(3, 3) = 0.7f;  // a corner tile sampling past the window's edge
    Sprite* stencil = picture(60, 80, 128);
    stencil->setScale(7.5f);  // nearly the window, off its corner: the grid's surface fits it
    stencil->setPosition(w / 2.f + 20, h / 2.f + 15);
    eng::ClippingNode* clip = eng::ClippingNode::create(stencil);
    harness.scene()->addChild(clip);
    placed(clip, 30, 20, w - 40, h - 30, 220);
    const struct {
        const char* name;
        bool grid, clip;
    } frames[] = {
        {"the whole window", true, false},
        {"the clipping node's box", false, true},
        {"both", true, true},
        {"the whole window again", true, false},
        {"the box again", false, true},
    };
    eng::Renderer renderer, reference;
    reference.setShortcuts(false);
    for (const auto& f : frames) {
        SCOPED_TRACE(f.name);
        grid->setVisible(f.grid);
        clip->setVisible(f.clip);
        for (int frame = 0; frame < 2; ++frame) renderer.renderScene(harness.scene(), w, h, Color4B(10, 20, 30, 255));
        reference.renderScene(harness.scene(), w, h, Color4B(10, 20, 30, 255));
        eng::Image a = renderer.frameImage(), b = reference.frameImage();
        EXPECT_EQ(pixelBytes(a), pixelBytes(b));
    }
}
