// Pictures for drawing: decoding straight into premultiplied surfaces, decoding on worker
// threads behind TextureCache, and loading a scene's pictures ahead.
#include <gtest/gtest.h>

#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Warning.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/ImageCodecs.h"
#include "tests/engine/render/JpegEncode.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureBackend.h"
#include "tests/engine/nodes/DrawTestUtil.h"
#include "tests/support/Harness.h"

using namespace drawtest;
using eng::Texture;
using eng::TextureCache;

namespace {

// Called by libpng for each piece of output; the io pointer is the string that encodeRaw
// registers, which has to outlive the write struct.
void appendBytes(png_structp png, png_bytep data, size_t n) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), n);
}

// A PNG of any colour type and depth; `rows` holds the raw samples, row after row. `trans` is
// the palette's alphas, or for other types the one see-through colour.
std::string encodeRaw(int w, int h, int colorType, int depth, bool interlaced, const std::vector<uint8_t>& rows,
                      const std::vector<png_color>& palette = {}, const std::vector<uint8_t>& trans = {}) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, appendBytes, nullptr);
    png_set_IHDR(png, info, w, h, depth, colorType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    // For a palette the alphas belong to its first entries, and entries past the end of the list
    // stay opaque: four alphas for 16 colours leave 12 opaque.
    if (!trans.empty() && colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_tRNS(png, info, trans.data(), static_cast<int>(trans.size()), nullptr);
    } else if (!trans.empty()) {  // one see-through colour: the first samples given
        // The fields are palette index, red, green, blue and grey. Three values are read whatever
        // the colour type, so `trans` needs at least three here.
        png_color_16 colour{0, trans[0], trans[1], trans[2], trans[0]};
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    png_write_info(png, info);
    // Rows are packed to whole bytes: 37 pixels of 2-bit grey are 74 bits and take 10 bytes.
    // `rows` must be laid out with exactly this row length.
    size_t rowBytes = png_get_rowbytes(png, info);
    // png_write_image wants all row pointers at once because an interlaced picture goes over the
    // rows in several passes, which it runs itself.
    std::vector<png_bytep> pointers(static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) pointers[static_cast<size_t>(y)] = const_cast<png_bytep>(rows.data() + y * rowBytes);
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Samples that run through every value, so rounding shows wherever it differs.
std::vector<uint8_t> samples(size_t n, unsigned seed) {
    std::vector<uint8_t> v(n);
    // The i / 7 term shifts the sequence every seven samples, so it doesn't simply repeat after
    // 256. With seed 1, samples 0, 1 and 7 are 101, 138 and 117.
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>((i * 37 + seed * 101 + (i / 7) * 13) & 0xFF);
    return v;
}

// The pointer borrows the string's buffer, so the string has to outlive its use.
const uint8_t* bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// The words of a decoded surface, and of the old way: an RGBA image made into a surface.
std::vector<uint32_t> words(const uint8_t* data, int w, int h, int stride) {
    std::vector<uint32_t> out;
    for (int y = 0; y < h; ++y) {
        // The stride may be longer than the pixels of a row. Copying just w words leaves the
        // padding out, so surfaces with different strides or leftover padding bytes still compare
        // equal.
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        out.insert(out.end(), row, row + w);
    }
    return out;
}

}  // namespace

// Decodes each picture twice, straight into a surface and by way of an RGBA Image, and wants the
// same words from both. There is no tolerance, so the two ways have to round alike when
// premultiplying.
TEST(PictureDecode, SurfacesEqualDecodingToRgbaAndPremultiplying) {
    // Neither side is a multiple of 8, so JPEG blocks are cut off at the edges and the 2-bit rows
    // end in the middle of a byte.
    const int w = 37, h = 23;
    const size_t n = static_cast<size_t>(w) * h;
    std::vector<png_color> palette;
    for (int i = 0; i < 16; ++i)
        palette.push_back({static_cast<png_byte>(i * 16), static_cast<png_byte>(255 - i * 9), static_cast<png_byte>(i * 3)});
    std::vector<uint8_t> indices(n);
    for (size_t i = 0; i < n; ++i) indices[i] = static_cast<uint8_t>(i % 16);
    std::vector<uint8_t> rgba = samples(n * 4, 1);
    for (size_t i = 0; i < n; i += 5) rgba[i * 4 + 3] = 255;  // some opaque pixels among the rest
    // Runs after the opaque loop and wins where both hit: pixel 20 is first set to 255, then to 0.
    // Fully clear and fully opaque pixels thus stand beside the partly clear ones.
    for (size_t i = 2; i < n; i += 9) rgba[i * 4 + 3] = 0;

    // The two flags differ for "rgba all opaque": its colour type has an alpha channel, so the
    // header can't promise anything, and only the decoded pixels show that each alpha is 255. In
    // the case with a transparent colour every pixel is black and black is the see-through colour,
    // so nothing in it is opaque.
    const struct {
        const char* name;
        std::string file;
        bool opaque;
        bool headerOpaque;  // what the header alone promises
    } cases[] = {
        {"rgb", encodeRaw(w, h, PNG_COLOR_TYPE_RGB, 8, false, samples(n * 3, 2)), true, true},
        {"rgba", encodeRaw(w, h, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, rgba), false, false},
        {"rgba all opaque", encodeRaw(w, h, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, std::vector<uint8_t>(n * 4, 255)),
         true, false},
        {"rgba interlaced", encodeRaw(w, h, PNG_COLOR_TYPE_RGB_ALPHA, 8, true, rgba), false, false},
        {"rgba 16-bit", encodeRaw(w, h, PNG_COLOR_TYPE_RGB_ALPHA, 16, false, samples(n * 8, 3)), false, false},
        {"grey", encodeRaw(w, h, PNG_COLOR_TYPE_GRAY, 8, false, samples(n, 4)), true, true},
        {"grey 2-bit", encodeRaw(w, h, PNG_COLOR_TYPE_GRAY, 2, false, samples((w * 2 + 7) / 8 * h, 5)), true, true},
        {"grey and alpha", encodeRaw(w, h, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, samples(n * 2, 6)), false, false},
        {"palette", encodeRaw(w, h, PNG_COLOR_TYPE_PALETTE, 8, false, indices, palette), true, true},
        {"palette with transparency",
         encodeRaw(w, h, PNG_COLOR_TYPE_PALETTE, 8, false, indices, palette, {0, 128, 255, 7}), false, false},
        {"rgb with a transparent colour",
         encodeRaw(w, h, PNG_COLOR_TYPE_RGB, 8, false, std::vector<uint8_t>(n * 3, 0), {}, {0, 0, 0, 0, 0, 0}), false,
         false},
        {"jpeg", picturetest::encodeJpeg(w, h, 3, samples(n * 3, 8)), true, true},
        {"jpeg grey", picturetest::encodeJpeg(w, h, 1, samples(n, 9)), true, true},
        {"jpeg cmyk", picturetest::encodeJpeg(w, h, 4, samples(n * 4, 10)), true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::codec::Surface decoded;
        ASSERT_TRUE(eng::codec::decodeToSurface(bytes(c.file), c.file.size(), decoded));
        EXPECT_EQ(decoded.width, w);
        EXPECT_EQ(decoded.height, h);
        EXPECT_EQ(decoded.opaque, c.opaque);
        int sw = 0, sh = 0;
        // Starts as the opposite of the expected answer, so a readSize that leaves the flag
        // untouched fails the test.
        bool headerOpaque = !c.headerOpaque;
        EXPECT_TRUE(eng::codec::readSize(bytes(c.file), c.file.size(), sw, sh, &headerOpaque));
        EXPECT_EQ(sw, w);
        EXPECT_EQ(sh, h);
        EXPECT_EQ(headerOpaque, c.headerOpaque);

        eng::Image image;
        ASSERT_TRUE(image.initWithBytes(bytes(c.file), c.file.size()));
        bool opaque = false;
        // The caller owns this surface. The words are copied out of it before it is destroyed
        // below.
        cairo_surface_t* old = eng::pixels::surfaceFromImage(image, &opaque);
        EXPECT_EQ(opaque, c.opaque);
        EXPECT_EQ(words(decoded.pixels.get(), w, h, decoded.stride),
                  words(cairo_image_surface_get_data(old), w, h, cairo_image_surface_get_stride(old)));
        cairo_surface_destroy(old);
    }
}

TEST(PictureDecode, BrokenInputDecodesToNothing) {
    std::string good = encodeRaw(8, 8, PNG_COLOR_TYPE_RGB, 8, false, samples(8 * 8 * 3, 7));
    std::string damaged = good;
    // The first two bytes after the type are the zlib header, so + 6 is the first byte behind it.
    // The chunk's CRC is not updated to match.
    damaged[damaged.find("IDAT") + 6] ^= 0x10;  // a byte of the compressed pixels
    // 33 bytes are the 8 of the signature and the 25 of the IHDR chunk, just enough to read the
    // size. Cutting 20 takes the 12-byte end chunk, the CRC of the pixel data and the last 4 bytes
    // of the compressed stream.
    const struct {
        const char* name;
        std::string file;
        bool sizeReadable;
    } cases[] = {
        {"empty", "", false},
        {"not a picture", "hello, world", false},
        {"header only", good.substr(0, 33), true},
        {"cut in the pixels", good.substr(0, good.size() - 20), true},
        {"a damaged byte in the pixels", damaged, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::codec::Surface decoded;
        EXPECT_FALSE(eng::codec::decodeToSurface(bytes(c.file), c.file.size(), decoded));
        // A failed decode must hand out no buffer, even when some rows were read before the
        // damage.
        EXPECT_EQ(decoded.pixels, nullptr);
        int w = 0, h = 0;
        EXPECT_EQ(eng::codec::readSize(bytes(c.file), c.file.size(), w, h), c.sizeReadable);
    }
}

namespace {

// Gives each test a 64 x 64 harness and a folder of four pictures. The texture cache and the
// default root are shared by the whole process, so both are reset before and after a test;
// otherwise textures from one test would be found by the next under the same names.
struct Loading : ::testing::Test {
    test::Harness h{{64, 64}};
    TempDir dir;
    TextureCache& cache = TextureCache::getInstance();
    void SetUp() override {
        cache.removeAllTextures();
        eng::FileUtils::getInstance().setDefaultRoot(dir.path());
        writePng(dir, "quadrants.png", quadrantImage(64, 64));
        writePng(dir, "red.png", solidImage(8, 4, kRed));
        writePng(dir, "green.png", solidImage(8, 4, kGreen));
        writePng(dir, "blue.png", solidImage(8, 4, kBlue));
    }
    // Runs before the members are destroyed, so the cache is emptied while the harness and the
    // folder still exist.
    void TearDown() override {
        cache.removeAllTextures();
        eng::FileUtils::getInstance().setDefaultRoot("");
    }
    // The step has to come first: textures still held by the pool would count as in use and
    // survive the purge. This is also the moment when the coming scene's pictures are loaded.
    void purge() {
        h.step();  // the autorelease pool lets go of what the test made
        eng::Engine::getInstance().purgeCachedData();
    }
};

}  // namespace

TEST_F(Loading, ATextureHasItsSizeAtOnceAndItsPixelsWhenDrawn) {
    Texture* t = cache.addImage("quadrants.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixelsWide(), 64);
    EXPECT_EQ(t->getPixelsHigh(), 64);
    eng::Sprite* s = eng::Sprite::createWithTexture(t);
    // Centred, the 64 x 64 picture covers the whole frame.
    s->setPosition(32, 32);
    h.scene()->addChild(s);
    eng::Image frame = renderFrame();
    EXPECT_TRUE(t->isLoaded());
    EXPECT_FALSE(t->isPlaceholder());
    EXPECT_PIXEL(frame, 10, 54, kRed, 0);
    EXPECT_PIXEL(frame, 54, 54, kGreen, 0);
    EXPECT_PIXEL(frame, 10, 10, kBlue, 0);
    EXPECT_PIXEL(frame, 54, 10, kWhite, 0);
    // Green is at the right end of row 0 here but at y = 54 in the frame above: image rows count
    // from the top, frame positions from the bottom.
    EXPECT_EQ(t->readPixels().pixelAt(63, 0), 0x00FF00FFu);
}

TEST_F(Loading, APictureThatFailsToDecodeDrawsAsAPlaceholderOfItsSize) {
    std::string good = eng::FileUtils::readFile(dir.file("quadrants.png")).value();
    // Half the file keeps the header whole, so the texture gets its size and the damage is met
    // only when the pixels are decoded.
    eng::FileUtils::writeFileAtomically(dir.file("cut.png"), good.substr(0, good.size() / 2));
    Texture* t = cache.addImage("cut.png");
    ASSERT_NE(t, nullptr) << "the header is fine";
    eng::Sprite* s = eng::Sprite::createWithTexture(t);
    s->setPosition(32, 32);
    h.scene()->addChild(s);
    // Has to exist before the frame is drawn, since that is when decoding fails and the warning is
    // given.
    eng::WarningCatcher caught;
    eng::Image frame = renderFrame();
    std::string err = caught.text();
    EXPECT_NE(err.find("cut.png"), std::string::npos) << err;
    EXPECT_TRUE(t->isPlaceholder());
    EXPECT_EQ(t->getPixelsWide(), 64);
    EXPECT_PIXEL(frame, 10, 10, kMagenta, 0);
    // Opposite corners are checked, to show that the placeholder fills the size from the header.
    EXPECT_PIXEL(frame, 54, 54, kMagenta, 0);
}

TEST_F(Loading, AScenesPicturesAreLoadedAheadAtThePurgeAndTakenWhenAskedFor) {
    // First visit: what the scene asks for is remembered.
    cache.loadAhead("scene a");
    cache.addImage("red.png");
    cache.addImage("green.png");
    // Creating a sprite asks the cache for its picture too, so blue.png is remembered for the
    // scene along with the two above.
    eng::Sprite* kept = eng::Sprite::create("blue.png");
    h.scene()->addChild(kept);
    // The next scene; the first one's pictures go with the purge, except the one still shown.
    cache.loadAhead("scene b");
    purge();
    // getTextureForKey only looks a texture up. Using addImage for this check would load the
    // picture again and hide that it had gone.
    EXPECT_EQ(cache.getTextureForKey("red.png"), nullptr);
    EXPECT_NE(cache.getTextureForKey("blue.png"), nullptr);
    // From here no sprite on show keeps blue.png alive, so if it outlives the next purge, that is
    // because "scene a" is about to need it.
    kept->removeFromParent();

    // Back to the first scene: nothing is loaded before the purge, then all three are.
    cache.loadAhead("scene a");
    EXPECT_EQ(cache.loadedAheadCount(), 0u);
    purge();
    // Red and green are loaded afresh and blue is still there from before, yet it counts as well.
    EXPECT_EQ(cache.loadedAheadCount(), 3u);
    EXPECT_NE(cache.getTextureForKey("blue.png"), nullptr) << "kept through the purge for the coming scene";
    EXPECT_EQ(cache.getTextureForKey("red.png"), nullptr) << "not a texture before it is asked for";

    Texture* red = cache.addImage("red.png");
    ASSERT_NE(red, nullptr);
    // Asking for a picture takes it off the count, from 3 to 2.
    EXPECT_EQ(cache.loadedAheadCount(), 2u);
    EXPECT_EQ(red->readPixels().pixelAt(3, 2), 0xFF0000FFu);
    // The kept texture is handed out again rather than a second one made.
    EXPECT_EQ(cache.addImage("blue.png"), cache.getTextureForKey("blue.png"));

    // Leaving again drops what was not asked for and lets go of what was kept.
    cache.loadAhead("scene b");
    // Leftovers go as soon as the next scene is named, without waiting for the purge. Green is
    // among them, as nobody asked for it on this visit.
    EXPECT_EQ(cache.loadedAheadCount(), 0u);
    purge();
    EXPECT_EQ(cache.getTextureForKey("blue.png"), nullptr);
    EXPECT_EQ(cache.getTextureForKey("green.png"), nullptr);
    // A picture that was dropped unused can still be loaded in the ordinary way.
    Texture* green = cache.addImage("green.png");
    ASSERT_NE(green, nullptr);
    EXPECT_EQ(green->readPixels().pixelAt(0, 0), 0x00FF00FFu);
}
