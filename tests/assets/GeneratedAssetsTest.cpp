/*
 * Checks the files an asset build leaves under the build directory's assets folder: the merged
 * manifests there name each picture and sound, and the tests compare header fields at fixed byte
 * offsets with the manifest's values.
 */
#include <gtest/gtest.h>

#include <string>

#include <rapidjson/document.h>

#include "engine/core/FileUtils.h"
#include "engine/layout/AssetManifest.h"
#include "tests/support/TestPaths.h"

namespace {

// The cast to uint8_t comes first so that a byte of 0x80 or more is not sign-extended into the
// higher bits. The caller makes sure that at + 3 is inside the string. Bytes 00 00 03 00 give 768.
uint32_t bigEndian(const std::string& s, size_t at) {
    return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) | (uint32_t(uint8_t(s[at + 2])) << 8) |
           uint32_t(uint8_t(s[at + 3]));
}

uint32_t littleEndian(const std::string& s, size_t at) {
    return uint32_t(uint8_t(s[at])) | (uint32_t(uint8_t(s[at + 1])) << 8) | (uint32_t(uint8_t(s[at + 2])) << 16) |
           (uint32_t(uint8_t(s[at + 3])) << 24);
}

}  // namespace

// Every picture of the manifest is drawn as a PNG of its size under the run-time root.
TEST(GeneratedAssets, PicturesHaveTheManifestSizes) {
    const std::string root = test::buildDir() + "/assets";
    // The merged manifest: the main one and every part manifest.
    auto text = eng::FileUtils::readFile(root + "/pictures.json");
    ASSERT_TRUE(text);
    std::vector<eng::ManifestPicture> pictures;
    std::string error;
    ASSERT_TRUE(eng::AssetManifest::parsePictures(*text, pictures, error)) << error;
    // An empty list would let the loop below pass without checking a picture.
    ASSERT_FALSE(pictures.empty());
    for (const eng::ManifestPicture& p : pictures) {
        SCOPED_TRACE(p.name);
        auto png = eng::FileUtils::readFile(root + "/" + p.name);
        // The width is at bytes 16 to 19 and the height at 20 to 23, so this size keeps both reads
        // in range.
        ASSERT_TRUE(png && png->size() > 24);
        EXPECT_EQ(png->substr(1, 3), "PNG");
        EXPECT_EQ(bigEndian(*png, 16), uint32_t(p.width));
        EXPECT_EQ(bigEndian(*png, 20), uint32_t(p.height));
    }
}

// Sounds are PCM WAV files of the manifest's length, whatever their names end with; text
// assets are copied unchanged.
TEST(GeneratedAssets, SoundsAreWavesAndTextAssetsAreCopied) {
    const std::string source = test::sourceDir(), root = test::buildDir() + "/assets";
    auto text = eng::FileUtils::readFile(root + "/sounds.json");  // merged
    ASSERT_TRUE(text);
    rapidjson::Document doc;
    doc.Parse(text->c_str());
    // A failed parse leaves the document null, so malformed JSON stops here too.
    ASSERT_TRUE(doc.IsObject() && doc.HasMember("sounds"));
    for (const auto& s : doc["sounds"].GetArray()) {
        std::string name = s["name"].GetString();
        SCOPED_TRACE(name);
        auto wav = eng::FileUtils::readFile(root + "/" + name);
        ASSERT_TRUE(wav && wav->size() > 44);
        EXPECT_EQ(wav->substr(0, 4), "RIFF");
        EXPECT_EQ(wav->substr(8, 8), "WAVEfmt ");
        const uint32_t rate = littleEndian(*wav, 24), bytes = littleEndian(*wav, 40);
        // The samples must run to the end of the file, with no chunk after them.
        EXPECT_EQ(wav->size(), 44u + bytes);
        // Two bytes a sample on one channel: 44100 bytes at a rate of 22050 last 1.0 s.
        EXPECT_NEAR(bytes / 2.0 / rate, s["duration"].GetDouble(), 0.01);
    }
    for (const char* copied : {"sample/sample.csb", "sample/sample.plist", "language/language_yingyu.xml"}) {
        SCOPED_TRACE(copied);
        auto original = eng::FileUtils::readFile(source + "/assets/" + copied);
        auto copy = eng::FileUtils::readFile(root + "/" + copied);
        ASSERT_TRUE(original && copy);
        EXPECT_EQ(*original, *copy);
    }
}
