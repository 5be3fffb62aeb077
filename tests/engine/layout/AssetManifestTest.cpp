/*
 * Checks that the manifest parser turns down faulty entries with a message that points at the
 * fault, and that accepted sizes reach sprites whose picture file is missing. The second test
 * follows one entry from parsePictures through setPictures and the installed lookup to
 * Sprite::create. AssetManifest, FileUtils and TextureCache hold state that outlives a test, so
 * what is changed there is put back at the end.
 */
#include <gtest/gtest.h>

#include "engine/core/FileUtils.h"
#include "engine/core/Warning.h"
#include "engine/layout/AssetManifest.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "tests/engine/layout/LayoutTestUtil.h"
#include "tests/support/Harness.h"

using eng::AssetManifest;

TEST(AssetManifest, RejectsBadEntriesNamingThem) {
    struct Case {
        const char* text;
        const char* message;
    };
    // One broken rule a row. Indexes in the messages count from 0, so of two entries with the same
    // name the second is blamed, as "/pictures/1".
    const Case cases[] = {
        {R"({"pictures": [{"name": "a.png", "width": 4, "height": 4, "color": "#112233", "colour": 1}]})",
         "/pictures/0: unknown key \"colour\""},
        {R"({"pictures": [{"name": "a.png", "width": 4, "height": 4, "color": "#112233"},
                          {"name": "a.png", "width": 8, "height": 8, "color": "#112233"}]})",
         "/pictures/1: \"a.png\" is listed twice"},
        {R"({"pictures": [{"name": "../up.png", "width": 4, "height": 4, "color": "#112233"}]})",
         "not a plain relative path"},
        {R"({"pictures": [{"name": "/abs.png", "width": 4, "height": 4, "color": "#112233"}]})",
         "not a plain relative path"},
        {R"({"pictures": [{"name": "a.png", "width": 0, "height": 4, "color": "#112233"}]})", "\"width\" is a whole number"},
        {R"({"pictures": [{"name": "a.png", "width": 4, "height": 99999, "color": "#112233"}]})", "\"height\" is a whole number"},
        {R"({"pictures": [{"name": "a.png", "width": 4, "height": 4, "color": "red"}]})", "\"color\" is \"#rrggbb\""},
        {R"({"pictures": [{"name": "a.png", "width": 4, "height": 4, "color": "#112233", "shape": "blob"}]})",
         "unknown shape \"blob\""},
        {R"({"pictures": [{"name": "a.png", "width": 4, "height": 4}]})", "needs \"name\", \"width\", \"height\" and \"color\""},
        {R"({"pictures": [)", "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<eng::ManifestPicture> out;
        std::string error;
        EXPECT_FALSE(AssetManifest::parsePictures(c.text, out, error));
        // Only a part of the message is compared, so the parser may add more around it.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// A missing picture that the manifest knows shows at its size, found the way the game names
// it (through the search paths); an unknown one is 1 x 1.
TEST(AssetManifest, GivesMissingPicturesTheirSize) {
    test::Harness h;
    layouttest::AssetRoot assets;
    // Has to come after AssetRoot, whose constructor empties the search paths; its destructor also
    // undoes this change.
    eng::FileUtils::getInstance().setSearchPaths({"common"});
    AssetManifest& m = AssetManifest::getInstance();
    std::vector<eng::ManifestPicture> pictures;
    std::string error;
    ASSERT_TRUE(AssetManifest::parsePictures(
        R"({"pictures": [{"name": "common/never_drawn.png", "width": 120, "height": 45, "color": "#336699"}]})", pictures,
        error))
        << error;
    m.setPictures(pictures);
    m.installPlaceholderSizes();
    // The short name matches through the search path: "common" plus "never_drawn.png" gives the
    // listed name.
    EXPECT_EQ(m.pictureSize("never_drawn.png"), eng::Size(120, 45));
    EXPECT_EQ(m.pictureSize("common/never_drawn.png"), eng::Size(120, 45));
    EXPECT_FALSE(m.pictureSize("other.png"));

    eng::WarningCatcher quiet;
    // The lookup must be installed by now, because the sprite takes its size when it is created.
    eng::Sprite* known = eng::Sprite::create("never_drawn.png");
    eng::Sprite* unknown = eng::Sprite::create("not_in_manifest.png");
    EXPECT_EQ(known->getContentSize(), eng::Size(120, 45));
    EXPECT_EQ(unknown->getContentSize(), eng::Size(1, 1));

    // The generated manifest loads from the asset root.
    EXPECT_TRUE(m.loadPictures());
    EXPECT_EQ(m.pictureSize("sample/panel.png"), eng::Size(320, 200));
    m.clear();
    // Without this, later tests would still get sizes through the manifest's lookup.
    eng::TextureCache::setPlaceholderSizeLookup(nullptr);
}
