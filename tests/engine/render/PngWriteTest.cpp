// PNG writing for screenshots, render-target saves and CPU pictures: RGB when nothing is see-
// through, straight-alpha RGBA otherwise, and the same pixels read back either way.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/FileUtils.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureBackend.h"
#include "tests/engine/nodes/DrawTestUtil.h"
#include "tests/support/Harness.h"

using namespace drawtest;

namespace {

// The colour type byte of the header: 2 RGB, 6 RGBA.
int colourType(const std::string& path) {
    std::string bytes = eng::FileUtils::readFile(path).value_or("");
    // The byte follows the signature (8), chunk length (4), chunk type (4), width (4), height (4)
    // and bit depth (1), which makes offset 25. A missing or shorter file gives -1, which matches
    // no colour type.
    return bytes.size() > 25 ? static_cast<unsigned char>(bytes[25]) : -1;
}

eng::Image readBack(const std::string& path) {
    eng::Image image;
    image.initWithFile(path);
    return image;
}

std::vector<uint8_t> pixelsOf(const eng::Image& image) {
    // A copy, because callers pass the temporary from readBack, whose data would not outlive the
    // expression.
    return std::vector<uint8_t>(image.getData(), image.getData() + image.getDataSize());
}

// Every alpha and a spread of colours.
eng::Image seeThrough(int w, int h) {
    // 40 by 30 is 1200 pixels, so alpha runs through 0 to 255 more than four times. An 8 by 8
    // picture reaches only 63 and has no opaque pixel.
    return makeImage(w, h, [w](int x, int y) {
        return eng::Color4B(static_cast<uint8_t>(x * 13), static_cast<uint8_t>(y * 29), 200,
                            static_cast<uint8_t>((y * w + x) % 256));
    });
}

}  // namespace

TEST(PngWrite, FramesAndSurfacesAndPicturesReadBackTheSame) {
    test::Harness h(eng::Size(40, 30));
    TempDir dir;
    eng::Sprite* s = eng::Sprite::createWithTexture(eng::Texture::createWithImage(seeThrough(40, 30)));
    s->setPosition(20, 15);
    h.scene()->addChild(s);
    eng::Renderer renderer;
    renderer.renderScene(h.scene(), 40, 30);

    const std::string frame = dir.file("frame.png");
    ASSERT_TRUE(renderer.saveFrame(frame));
    EXPECT_EQ(colourType(frame), 2) << "frames are opaque";
    EXPECT_EQ(pixelsOf(readBack(frame)), pixelsOf(renderer.frameImage()));

    eng::Texture* texture = eng::Texture::createWithImage(seeThrough(40, 30));
    // Borrowed from the texture, so it is not destroyed here.
    cairo_surface_t* surface = texture->backend()->surface;
    const std::string kept = dir.file("kept.png"), dropped = dir.file("dropped.png");
    ASSERT_TRUE(eng::pixels::savePng(surface, kept, true));
    ASSERT_TRUE(eng::pixels::savePng(surface, dropped, false));
    EXPECT_EQ(colourType(kept), 6);
    EXPECT_EQ(colourType(dropped), 2);
    // The surface holds premultiplied colours, which lose precision at low alpha, so the expected
    // pixels are taken from it and not from seeThrough.
    eng::Image straight = eng::pixels::imageFromSurface(surface);
    EXPECT_EQ(pixelsOf(readBack(kept)), pixelsOf(straight));
    eng::Image opaque = straight;
    // Alpha is the fourth byte of each pixel: 3, 7, 11 and so on.
    for (size_t i = 3; i < opaque.getDataSize(); i += 4) opaque.getMutableData()[i] = 255;
    EXPECT_EQ(pixelsOf(readBack(dropped)), pixelsOf(opaque)) << "straight colours, alpha left out";

    const std::string solid = writePng(dir, "solid.png", quadrantImage(8, 8));
    const std::string clear = writePng(dir, "clear.png", seeThrough(8, 8));
    EXPECT_EQ(colourType(solid), 2);
    EXPECT_EQ(colourType(clear), 6);
    EXPECT_EQ(pixelsOf(readBack(solid)), pixelsOf(quadrantImage(8, 8)));
    // A CPU picture is never premultiplied on its way to the file, so here the original pixels
    // must return exactly, even under alpha 0.
    EXPECT_EQ(pixelsOf(readBack(clear)), pixelsOf(seeThrough(8, 8)));
}
