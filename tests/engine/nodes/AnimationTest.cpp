/*
 * Runs frame animations on sprites in a live scene and checks which texture is showing as time
 * passes. The fixture writes small PNGs into a temporary folder and makes it the default root, so
 * pictures load by bare name. The tests then step the harness clock and compare the sprite's
 * texture pointer with the cached one, which relies on the cache returning the same object for a
 * name.
 */
#include <gtest/gtest.h>

#include "engine/core/FileUtils.h"
#include "engine/core/Warning.h"
#include "engine/nodes/Animation.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "tests/engine/nodes/DrawTestUtil.h"
#include "tests/support/Harness.h"

using namespace drawtest;
using eng::Animate;
using eng::Animation;
using eng::Sprite;
using eng::Texture;

namespace {

struct FrameAnimation : ::testing::Test {
    test::Harness h;
    TempDir dir;
    void SetUp() override {
        eng::FileUtils::getInstance().setDefaultRoot(dir.path());
        // The widths differ (10, 20, 30), so a sprite's content size also tells which picture it
        // shows.
        writePng(dir, "f0.png", solidImage(10, 10, kRed));
        writePng(dir, "f1.png", solidImage(20, 10, kGreen));
        writePng(dir, "f2.png", solidImage(30, 10, kBlue));
        writePng(dir, "own.png", solidImage(4, 4, kWhite));
    }
    void TearDown() override {
        // Root and texture cache are singletons that outlive the fixture; without this reset they
        // would carry into the next test while the folder is deleted.
        eng::FileUtils::getInstance().setDefaultRoot("");
        eng::TextureCache::getInstance().removeAllTextures();
    }
    Texture* tex(const char* name) { return eng::TextureCache::getInstance().addImage(name); }
};

}  // namespace

TEST_F(FrameAnimation, ShowsEachPictureInTurnAndRestoresTheOriginal) {
    Animation* anim = Animation::createWithFiles({"f0.png", "f1.png", "f2.png"}, 0.1f, 2);
    anim->setRestoreOriginalFrame(true);
    // 3 pictures x 0.1 s x 2 loops = 0.6 s.
    EXPECT_NEAR(anim->getDuration(), 0.6, 1e-6);
    Sprite* s = Sprite::create("own.png");
    s->setAnchorPoint(eng::Vec2(0, 0));
    s->setPosition(7, 8);
    h.scene()->addChild(s);
    s->runAction(Animate::create(anim));

    // Frame by frame (1/60 s): which picture shows after each tenth of a second.
    std::vector<std::string> seen;
    for (int tenth = 0; tenth < 6; ++tenth) {
        // Samples fall after 1, 7, 13, 19, 25 and 31 frames, one per picture; the last, at about
        // 0.52 s, still precedes the end and the restore.
        h.step(tenth == 0 ? 1 : 6);
        Texture* t = s->getTexture();
        seen.push_back(t == tex("f0.png") ? "f0" : t == tex("f1.png") ? "f1" : t == tex("f2.png") ? "f2" : "other");
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"f0", "f1", "f2", "f0", "f1", "f2"}));
    EXPECT_EQ(s->getContentSize(), eng::Size(30, 10));  // the frame's own size
    EXPECT_EQ(s->getPosition(), eng::Vec2(7, 8));

    // Carries the clock to about 0.72 s, past the 0.6 s duration.
    h.advance(0.2);
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(s->getTexture(), tex("own.png"));
    EXPECT_EQ(s->getContentSize(), eng::Size(4, 4));
}

TEST_F(FrameAnimation, KeepsTheLastPictureWithoutRestoreAndPlaysBackwards) {
    // Each call builds a fresh 0.1 s animation, so the two runs share none; advancing 0.2 s
    // outlasts either.
    auto twoFrames = [this] { return Animation::createWithTextures({tex("f0.png"), tex("f1.png")}, 0.05f); };
    Sprite* s = Sprite::create("own.png");
    h.scene()->addChild(s);
    Animate* forward = Animate::create(twoFrames());
    s->runAction(forward);
    h.advance(0.2);
    EXPECT_EQ(s->getTexture(), tex("f1.png"));

    Animate* backward = Animate::create(twoFrames())->reverse();
    ASSERT_NE(backward, nullptr);
    s->runAction(backward);
    h.step();
    EXPECT_EQ(s->getTexture(), tex("f1.png"));
    h.advance(0.2);
    EXPECT_EQ(s->getTexture(), tex("f0.png"));

    // A missing picture plays as the placeholder; a target that is no sprite is left alone.
    eng::WarningCatcher quiet;
    Animation* holes = Animation::createWithFiles({"gone.png"}, 0.1f);
    ASSERT_EQ(holes->getFrames().size(), 1u);
    EXPECT_TRUE(holes->getFrames()[0].texture->isPlaceholder());
    eng::Node* plain = eng::Node::create();
    h.scene()->addChild(plain);
    plain->runAction(Animate::create(holes));
    // Getting through the 0.1 s run without a crash is the check here.
    h.advance(0.2);
    EXPECT_EQ(Animate::create(nullptr), nullptr);
}
