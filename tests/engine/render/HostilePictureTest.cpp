// ImageCodecs (bounds on hostile pictures): text bombs, surplus pixel data, scan bombs and
// headers claiming too much decode within bounds or are refused, on both decoding paths
// (CPU images and drawing surfaces).

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/ImageCodecs.h"
#include "tests/engine/render/HostilePictures.h"

namespace {

using eng::codec::DecodeStats;
using eng::codec::Limits;

const uint8_t* bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

struct Result {
    bool ok = false;
    int width = 0;
    uint32_t firstPixel = 0;  // straight RGBA, red in the high byte
    DecodeStats stats;
};

// Both ways a picture is decoded, by name.
const struct Path {
    const char* name;
    std::function<Result(const std::string&, const Limits&)> decode;
} kPaths[] = {
    {"image",
     [](const std::string& file, const Limits& limits) {
         Result r;
         eng::codec::Decoded out;
         r.ok = eng::codec::looksLikePng(bytes(file), file.size())
                    ? eng::codec::decodePng(bytes(file), file.size(), out, limits, &r.stats)
                    : eng::codec::decodeJpeg(bytes(file), file.size(), out, limits, &r.stats);
         r.width = out.width;
         if (r.ok) r.firstPixel = uint32_t(out.rgba[0]) << 24 | uint32_t(out.rgba[1]) << 16 | out.rgba[2] << 8 | out.rgba[3];
         return r;
     }},
    {"surface",
     [](const std::string& file, const Limits& limits) {
         Result r;
         eng::codec::Surface out;
         r.ok = eng::codec::decodeToSurface(bytes(file), file.size(), out, limits, &r.stats);
         r.width = out.width;
         if (r.ok) {
             uint32_t argb = *reinterpret_cast<const uint32_t*>(out.pixels.get());
             r.firstPixel = (argb << 8) | (argb >> 24);
         }
         return r;
     }},
};

TEST(HostilePictures, TextChunksAndUnknownChunksAreSkippedUnread) {
    // 40 of each text kind, the compressed ones inflating to 1 MiB each, and one text chunk of
    // 2 MiB: kept, they would take 80 MiB; skipped, the decoder holds no more than its rows and
    // tables.
    const std::string file = hostile::png(
        16, hostile::textBomb(40, 1 << 20) + hostile::chunk("tEXt", "Big" + std::string(1, '\0') + std::string(2 << 20, 'x')));
    for (const Path& path : kPaths) {
        SCOPED_TRACE(path.name);
        Result r = path.decode(file, {});
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.width, 16);
        EXPECT_EQ(r.firstPixel, 0xFF0000FFu);
        EXPECT_LT(r.stats.decoderPeak, 256u * 1024u);
    }
}

TEST(HostilePictures, PixelDataIsInflatedOnlyUpToTheLastRow) {
    // 64 x 64 whose stream goes on with 24 MiB of zeros (about 24 KB compressed): the rows
    // decode and the surplus is never read.
    const std::string surplus = hostile::inflateBomb(64, 24u << 20);
    // Far more compressed data than 64 rows can need: refused before anything is inflated.
    const std::string oversized = hostile::signature() + hostile::ihdr(64, 64) +
                                  hostile::chunk("IDAT", std::string(1 << 20, 'x')) + hostile::chunk("IEND", "");
    for (const Path& path : kPaths) {
        SCOPED_TRACE(path.name);
        Result r = path.decode(surplus, {});
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.firstPixel, 0xFF0000FFu);
        EXPECT_LT(r.stats.inputRead, surplus.size() / 2) << "of " << surplus.size();

        Result refused = path.decode(oversized, {});
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.stats.inputRead, 0u);
    }
}

TEST(HostilePictures, ProgressiveJpegsStopAtTheScanLimit) {
    const std::string bomb = hostile::scanBomb(64, 2000);
    const std::string fine = hostile::scanBomb(64, eng::codec::kMaxJpegScans);
    for (const Path& path : kPaths) {
        SCOPED_TRACE(path.name);
        Result r = path.decode(bomb, {});
        EXPECT_FALSE(r.ok);
        EXPECT_LE(r.stats.scans, eng::codec::kMaxJpegScans + 1) << "read no further than the limit";
        EXPECT_GT(r.stats.scans, 0);
        // Up to the limit a picture is read to its end; its repeated scans are damage, so it
        // is refused all the same, but only once all of them were read.
        Result limit = path.decode(fine, {});
        EXPECT_EQ(limit.stats.scans, eng::codec::kMaxJpegScans);
    }
}

TEST(HostilePictures, SizesAreCheckedBeforeThePixelsAreAllocated) {
    const std::string small = hostile::png(100);
    const std::string jpeg = hostile::scanBomb(64, 0);
    const struct {
        const char* name;
        std::string file;
        size_t budget;  // what the caller allows
        bool ok;
    } cases[] = {
        {"within the budget", small, 100 * 100 * 4, true},
        {"one byte over the budget", small, 100 * 100 * 4 - 1, false},
        {"8192 x 8192, over the decoded limit", hostile::claiming(8192, 8192), SIZE_MAX, false},
        {"30000 x 30000", hostile::claiming(30000, 30000), SIZE_MAX, false},
        {"4096 x 4096 against a 1 MiB budget", hostile::claiming(4096, 4096), 1 << 20, false},
        {"jpeg within the budget", jpeg, 64 * 64 * 4, true},
        {"jpeg over the budget", jpeg, 64 * 64 * 4 - 1, false},
    };
    for (const Path& path : kPaths) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(path.name) + ": " + c.name);
            size_t asked = 0;
            Limits limits;
            limits.allow = [&](size_t bytes) {
                asked = bytes;
                return bytes <= c.budget;
            };
            Result r = path.decode(c.file, limits);
            EXPECT_EQ(r.ok, c.ok);
            EXPECT_LT(r.stats.decoderPeak, 256u * 1024u);
            if (c.budget != SIZE_MAX) EXPECT_GT(asked, 0u) << "the caller was asked";
        }
    }
    // Through Image, the same question.
    eng::Image image;
    EXPECT_FALSE(image.initWithBytes(bytes(small), small.size(), [](size_t bytes) { return bytes < 40000; }));
    EXPECT_TRUE(image.isEmpty());
    EXPECT_TRUE(image.initWithBytes(bytes(small), small.size(), [](size_t bytes) { return bytes == 40000; }));
}

}  // namespace
