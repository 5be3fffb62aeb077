/*
 * Round-trips and damages small pictures to check how Image decodes PNG and JPEG, from memory and
 * from files, and how Texture gives its pixels back. Helpers build the input: encodeJpeg goes
 * through libjpeg, while pngChunk and pngClaiming put a PNG together by hand, so that its header
 * can claim a size with no pixels behind it. The bad-input test starts from good files, cuts them
 * or patches bytes in them, and expects false and an emptied Image. Expected pixels are written as
 * words with red in the high byte and alpha in the low one.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <jpeglib.h>

#include "engine/core/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/JpegEncode.h"
#include "tests/engine/nodes/DrawTestUtil.h"

using namespace drawtest;
using eng::Color4B;
using eng::Image;

namespace {

// A file that can't be read gives an empty string, so the failure shows up later, as a failed
// decode or size check.
std::string bytesOf(const std::string& path) { return eng::FileUtils::readFile(path).value_or(""); }

bool decode(const std::string& bytes, Image& out) {
    return out.initWithBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// A JPEG of the picture: RGB, or one grey channel (the red one) when `gray`.
std::string encodeJpeg(const Image& image, bool gray = false, int quality = 95) {
    const int components = gray ? 1 : 3;
    std::vector<uint8_t> rows;
    const uint8_t* in = image.getData();
    // The source has four bytes a pixel, of which the first one or three are kept. Grey is
    // therefore the red sample itself, not a brightness: (220, 30, 30) becomes 220.
    for (size_t i = 0; i < static_cast<size_t>(image.getWidth()) * image.getHeight(); ++i, in += 4)
        rows.insert(rows.end(), in, in + components);
    return picturetest::encodeJpeg(image.getWidth(), image.getHeight(), components, rows, quality);
}

// PNG's CRC-32, worked out bit by bit. Reading the data as unsigned char matters: a signed 0x89
// would be extended to 0xFFFFFF89 and upset the upper bits.
uint32_t crc32(const std::string& data) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char ch : data) {
        crc ^= ch;
        // 0u - 1u is all ones and 0u - 0u is zero, so the polynomial is mixed in just when the bit
        // shifted out is 1.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string be32(uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// The length counts the data alone, while the CRC also covers the type.
std::string pngChunk(const std::string& type, const std::string& data) {
    return be32(static_cast<uint32_t>(data.size())) + type + data + be32(crc32(type + data));
}

// A PNG whose header claims the given size, with no pixel data behind it.
std::string pngClaiming(uint32_t w, uint32_t h) {
    // Width, height and five more bytes make the 13 that IHDR needs. The explicit 5 keeps the zero
    // bytes, at which a plain literal would end.
    std::string ihdr = be32(w) + be32(h) + std::string("\x08\x06\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr) + pngChunk("IEND", "");
}

// The offset of the first SOFn marker's height field in a JPEG.
size_t jpegSizeField(const std::string& jpeg) {
    // After FF C0 or FF C2 come two length bytes and one of precision, so the height starts at i +
    // 5 and the width at i + 7. The bound keeps all four size bytes inside the string for callers
    // that patch them.
    for (size_t i = 2; i + 9 < jpeg.size(); ++i)
        if (uint8_t(jpeg[i]) == 0xFF && (uint8_t(jpeg[i + 1]) == 0xC0 || uint8_t(jpeg[i + 1]) == 0xC2))
            return i + 5;
    return std::string::npos;
}

// Hashes the position with unsigned wrap-around, so neighbouring pixels differ and each run gets
// the same picture. A flat colour would compress too far to leave room for the cuts and patches
// made below.
Image noise(int w, int h) {
    return makeImage(w, h, [](int x, int y) {
        uint32_t v = static_cast<uint32_t>(x * 7919 + y * 104729) * 2654435761u;
        return Color4B(uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), 255);
    });
}

}  // namespace

TEST(Image, PngRoundTripKeepsStraightAlphaAndRowOrder) {
    TempDir dir;
    // Alpha 1 is the hard case: premultiplied, 200 would round to 1 and come back as 255. The top
    // row differs from the others so that a vertical flip shows.
    Image source = makeImage(4, 3, [](int x, int y) {
        if (x == 0 && y == 0) return Color4B(10, 20, 30, 128);
        if (x == 3 && y == 2) return Color4B(200, 100, 50, 1);
        return y == 0 ? kRed : kBlue;
    });
    std::string path = writePng(dir, "round.png", source);

    Image fromFile;
    ASSERT_TRUE(fromFile.initWithFile(path));
    Image fromBytes;
    ASSERT_TRUE(decode(bytesOf(path), fromBytes));
    for (const Image* img : {&fromFile, &fromBytes}) {
        ASSERT_EQ(img->getWidth(), 4);
        ASSERT_EQ(img->getHeight(), 3);
        EXPECT_EQ(img->pixelAt(0, 0), 0x0A141E80u);  // R, G, B, A from the high byte
        EXPECT_EQ(img->pixelAt(3, 2), 0xC8643201u);
        EXPECT_EQ(img->pixelAt(1, 0), 0xFF0000FFu);
        EXPECT_EQ(img->pixelAt(1, 1), 0x0000FFFFu);
        EXPECT_EQ(img->getDataSize(), 4u * 3u * 4u);
    }
}

TEST(Image, JpegDecodesFromBytesAndFiles) {
    TempDir dir;
    // The colours change at x = 16, on a border of JPEG blocks, and are read at x = 4 and 28, well
    // away from it.
    Image picture = makeImage(32, 16, [](int x, int) { return x < 16 ? Color4B(220, 30, 30, 255) : Color4B(30, 30, 220, 255); });
    for (bool gray : {false, true}) {
        SCOPED_TRACE(gray ? "grey" : "colour");
        std::string jpeg = encodeJpeg(picture, gray);
        Image fromBytes;
        ASSERT_TRUE(decode(jpeg, fromBytes));
        EXPECT_EQ(fromBytes.getWidth(), 32);
        EXPECT_EQ(fromBytes.getHeight(), 16);
        Color4B left(uint8_t(fromBytes.pixelAt(4, 8) >> 24), uint8_t(fromBytes.pixelAt(4, 8) >> 16),
                     uint8_t(fromBytes.pixelAt(4, 8) >> 8), uint8_t(fromBytes.pixelAt(4, 8)));
        Color4B right(uint8_t(fromBytes.pixelAt(28, 8) >> 24), uint8_t(fromBytes.pixelAt(28, 8) >> 16),
                      uint8_t(fromBytes.pixelAt(28, 8) >> 8), uint8_t(fromBytes.pixelAt(28, 8)));
        if (gray) {
            // The encoder got the red channel, 220 on the left and 30 on the right; decoding must
            // repeat it in all three colours with alpha 255.
            EXPECT_TRUE(near(left, Color4B(220, 220, 220, 255), 10));
            EXPECT_TRUE(near(right, Color4B(30, 30, 30, 255), 10));
        } else {
            EXPECT_TRUE(near(left, Color4B(220, 30, 30, 255), 12));
            EXPECT_TRUE(near(right, Color4B(30, 30, 220, 255), 12));
        }
        std::string path = dir.file(gray ? "g.jpg" : "c.jpg");
        ASSERT_TRUE(eng::FileUtils::writeFileAtomically(path, jpeg));
        Image fromFile;
        ASSERT_TRUE(fromFile.initWithFile(path));
        EXPECT_EQ(fromFile.getWidth(), 32);
    }
}

// Damaged, oversized and foreign input: an empty image and false, never a crash.
TEST(Image, BadInputGivesAnEmptyImage) {
    TempDir dir;
    std::string png = bytesOf(writePng(dir, "noise.png", noise(64, 48)));
    std::string jpeg = encodeJpeg(noise(64, 48));
    ASSERT_GT(png.size(), 200u);
    ASSERT_GT(jpeg.size(), 200u);

    std::string pngBadCrc = png;
    size_t idat = pngBadCrc.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    // The chunk's data starts at idat + 4, so this changes its 37th byte and leaves the stored CRC
    // as it was.
    pngBadCrc[idat + 40] = char(pngBadCrc[idat + 40] ^ 0x5A);

    std::string jpegBadPrecision = jpeg;
    size_t sof = jpegSizeField(jpeg);
    ASSERT_NE(sof, std::string::npos);
    jpegBadPrecision[sof - 1] = 7;  // sample precision

    std::string jpegHuge = jpeg;  // a header claiming 9000 x 9000 pixels
    // Height comes first, then width, both big-endian: 9000 is 0x2328, stored as 0x23 and 0x28.
    jpegHuge[sof] = char(9000 >> 8);
    jpegHuge[sof + 1] = char(9000 & 0xFF);
    jpegHuge[sof + 2] = char(9000 >> 8);
    jpegHuge[sof + 3] = char(9000 & 0xFF);

    std::string jpegTooManyBytes = jpeg;  // 5000 x 5000: within each side, over the byte limit
    jpegTooManyBytes[sof] = char(5000 >> 8);
    jpegTooManyBytes[sof + 1] = char(5000 & 0xFF);
    jpegTooManyBytes[sof + 2] = char(5000 >> 8);
    jpegTooManyBytes[sof + 3] = char(5000 & 0xFF);

    struct Case {
        const char* what;
        std::string bytes;
    };
    // The cuts follow the formats: 20 bytes hold the signature, the IHDR length and type, and the
    // width without the height; a PNG's last 12 bytes are its empty IEND chunk, a JPEG's last 2
    // its end marker.
    const Case cases[] = {
        {"empty", ""},
        {"png signature only", png.substr(0, 8)},
        {"png cut in the header", png.substr(0, 20)},
        {"png cut in the pixel data", png.substr(0, png.size() / 2)},
        {"png without its end chunk", png.substr(0, png.size() - 12)},
        {"png cut one byte short", png.substr(0, png.size() - 1)},
        {"png with a damaged data chunk", pngBadCrc},
        {"png claiming 100000 x 10", pngClaiming(100000, 10)},
        {"png claiming 10 x 100000", pngClaiming(10, 100000)},
        {"png claiming 5000 x 5000", pngClaiming(5000, 5000)},
        {"png garbage after the signature", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(300, '\x7f')},
        {"jpeg start marker only", jpeg.substr(0, 3)},
        {"jpeg cut in the header", jpeg.substr(0, 60)},
        {"jpeg cut in the scan", jpeg.substr(0, jpeg.size() / 2)},
        {"jpeg without its end marker", jpeg.substr(0, jpeg.size() - 2)},
        {"jpeg with a bad precision", jpegBadPrecision},
        {"jpeg claiming 9000 x 9000", jpegHuge},
        {"jpeg claiming 5000 x 5000", jpegTooManyBytes},
        {"jpeg garbage after the start", std::string("\xFF\xD8\xFF", 3) + std::string(300, '\x13')},
        {"neither format", "GIF89a not a picture at all"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image image = quadrantImage(2, 2);  // a decode failure also clears what was there
        EXPECT_FALSE(decode(c.bytes, image));
        EXPECT_TRUE(image.isEmpty());
        EXPECT_EQ(image.getWidth(), 0);
        EXPECT_EQ(image.getDataSize(), 0u);
    }
    Image missing;
    EXPECT_FALSE(missing.initWithFile(dir.file("nothing-here.png")));
    EXPECT_TRUE(missing.isEmpty());
    EXPECT_FALSE(Image().saveToPNG(dir.file("empty.png")));
    EXPECT_FALSE(quadrantImage(2, 2).saveToPNG(dir.file("no/such/folder/x.png")));
}

TEST(Image, SizesOverTheLimitsAreRefused) {
    // A constructor can't return false, so a refused size shows as an empty image.
    EXPECT_TRUE(Image(eng::Image::kMaxSide + 1, 1).isEmpty());
    EXPECT_TRUE(Image(5000, 5000).isEmpty());
    EXPECT_FALSE(Image(16, 16).isEmpty());
    Image image;
    std::vector<uint8_t> pixels(4, 0);
    EXPECT_FALSE(image.initWithRGBA(0, 1, pixels.data()));
    EXPECT_TRUE(image.initWithRGBA(1, 1, pixels.data()));
}

TEST(Texture, KeepsPixelsThroughPremultiplication) {
    Image source = makeImage(3, 1, [](int x, int) {
        const Color4B c[] = {Color4B(255, 128, 0, 255), Color4B(200, 100, 50, 128), Color4B(0, 0, 0, 0)};
        return c[x];
    });
    eng::Texture* texture = eng::Texture::createWithImage(source);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 3);
    EXPECT_EQ(texture->getPath(), "");
    Image back = texture->readPixels();
    EXPECT_EQ(back.pixelAt(0, 0), 0xFF8000FFu);
    uint32_t half = back.pixelAt(1, 0);
    // Premultiplying rounds to 8 bits: 200 at alpha 128 is stored as 100 and comes back as about
    // 199, hence the tolerance. The opaque pixel above loses nothing and is compared exactly.
    EXPECT_TRUE(near(Color4B(uint8_t(half >> 24), uint8_t(half >> 16), uint8_t(half >> 8), uint8_t(half)),
                     Color4B(200, 100, 50, 128), 2));
    EXPECT_EQ(back.pixelAt(2, 0), 0u);
    EXPECT_EQ(eng::Texture::createWithImage(Image()), nullptr);

    // The same texture object takes on a new size, from 3 x 1 to 5 x 2.
    texture->updateWithImage(solidImage(5, 2, kGreen));
    EXPECT_EQ(texture->getPixelsWide(), 5);
    EXPECT_EQ(texture->readPixels().pixelAt(4, 1), 0x00FF00FFu);
    // Comes last because the texture must not be touched once the pool has let go of it.
    eng::AutoreleasePool::getInstance().clear();
}
