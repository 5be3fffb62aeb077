/*
 * Runs the texture cache on small PNGs written to a temporary folder, which becomes the default
 * root so that relative names resolve there. The tests follow a picture from its name through
 * loading and lookup to its removal, and use the cache's size to tell a cached texture from one
 * that was refused or made outside the cache. The cache and the file utilities are shared by the
 * whole process, so the fixture empties the one and resets the other around each test.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Warning.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "tests/engine/nodes/DrawTestUtil.h"
#include "tests/support/Harness.h"

using namespace drawtest;
using eng::Texture;
using eng::TextureCache;

namespace {

struct Cache : ::testing::Test {
    test::Harness h;
    TempDir dir;
    TextureCache& cache = TextureCache::getInstance();
    void SetUp() override {
        // The sizes expected in the tests are absolute, so textures left by earlier tests have to
        // go first.
        cache.removeAllTextures();
        eng::FileUtils::getInstance().setDefaultRoot(dir.path());
        writePng(dir, "a.png", solidImage(4, 2, kRed));
        writePng(dir, "b.png", solidImage(3, 3, kGreen));
        std::filesystem::create_directory(dir.file("extra"));
        writePng(dir, "extra/c.png", solidImage(2, 2, kBlue));
        std::filesystem::create_directory(dir.file("broken"));
        // The PNG signature with no picture data behind it: the file is found, and the failure
        // comes in decoding.
        eng::FileUtils::writeFileAtomically(dir.file("broken/bad.png"), "\x89PNG\r\n\x1a\n not really");
    }
    void TearDown() override {
        cache.removeAllTextures();
        eng::FileUtils::getInstance().setDefaultRoot("");
        eng::FileUtils::getInstance().setSearchPaths({});
    }
};

}  // namespace

TEST_F(Cache, KeyedByResolvedPath) {
    eng::FileUtils::getInstance().addSearchPath("extra");
    Texture* a = cache.addImage("a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getPath(), dir.file("a.png"));
    EXPECT_EQ(cache.addImage(dir.file("a.png")), a);  // same file by its absolute path
    EXPECT_EQ(cache.getTextureForKey("a.png"), a);
    EXPECT_EQ(cache.getTextureForKey(dir.file("a.png")), a);
    Texture* c = cache.addImage("c.png");  // found through the search path
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getPixelsWide(), 2);
    // a.png counts once although it was asked for by two spellings; extra/c.png is the second.
    EXPECT_EQ(cache.size(), 2u);

    EXPECT_EQ(cache.addImage("missing.png"), nullptr);
    EXPECT_EQ(cache.addImage("broken/bad.png"), nullptr);
    EXPECT_EQ(cache.getTextureForKey("b.png"), nullptr);  // never loaded
    EXPECT_EQ(cache.size(), 2u);

    // Textures from CPU images stay out of the cache.
    Texture::createWithImage(solidImage(2, 2, kWhite));
    EXPECT_EQ(cache.size(), 2u);
}

TEST_F(Cache, PurgeDropsOnlyTexturesNobodyHolds) {
    eng::Sprite* held = eng::Sprite::create("a.png");
    h.scene()->addChild(held);
    cache.addImage("b.png");
    EXPECT_EQ(cache.size(), 2u);
    cache.removeUnusedTextures();  // both still in this frame's autorelease pool
    EXPECT_EQ(cache.size(), 2u);
    // The step lets the frame's pool go: b.png loses its last holder, while the sprite in the
    // scene keeps a.png.
    h.step();
    eng::Engine::getInstance().purgeCachedData();  // the hook the cache registered
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_NE(cache.getTextureForKey("a.png"), nullptr);
    EXPECT_EQ(cache.getTextureForKey("b.png"), nullptr);

    held->removeFromParent();
    h.step();
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.size(), 0u);
}

TEST_F(Cache, UnreadablePicturesGetThePlaceholderToo) {
    eng::WarningCatcher caught;
    eng::Sprite* s = eng::Sprite::create("broken/bad.png");
    std::string err = caught.text();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->getTexture()->isPlaceholder());
    EXPECT_NE(err.find("broken/bad.png"), std::string::npos);
    // The sprite does have a texture, but the placeholder is not entered under the broken file's
    // path.
    EXPECT_EQ(cache.size(), 0u);
}
