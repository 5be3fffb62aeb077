/*
 * Checks the renderer's affine blit against pixman by drawing the same turned and scaled picture
 * with both over identical backgrounds. Each case builds one inverse matrix, from destination to
 * source, and feeds it to both paths. The two buffers are then compared channel by channel,
 * allowing a small rounding difference.
 */
#include <gtest/gtest.h>

#include <pixman.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "engine/render/AffineBlit.h"

using namespace eng::blit;

namespace {

// Random premultiplied pixels.
std::vector<uint32_t> randomPixels(int count, unsigned seed, bool opaque) {
    // A fixed seed gives the same pixels on every call, which the test relies on to rebuild its
    // background.
    std::mt19937 rng(seed);
    std::vector<uint32_t> px(static_cast<size_t>(count));
    for (uint32_t& p : px) {
        uint32_t a = opaque ? 255 : rng() % 256;
        // Premultiplied colour cannot exceed alpha, so with alpha 128 a channel is drawn from 0 to
        // 128.
        uint32_t r = a ? rng() % (a + 1) : 0, g = a ? rng() % (a + 1) : 0, b = a ? rng() % (a + 1) : 0;
        p = (a << 24) | (r << 16) | (g << 8) | b;
    }
    return px;
}

}  // namespace

// The renderer's own blit for turned pictures against the pixel library's general path:
// bilinear sampling, transparent outside the source rectangle, then over or add.
TEST(AffineBlit, MatchesTheReferenceBlend) {
    const int sw = 37, sh = 23, dw = 90, dh = 70;
    // The rectangle lies inside the picture with random pixels around it, so a blit that sampled
    // past its edge would differ from the reference.
    const int sx0 = 3, sy0 = 2, sx1 = 30, sy1 = 20;
    std::vector<uint32_t> source = randomPixels(sw * sh, 1, false);
    struct Case {
        const char* what;
        double degrees, scale;
        Mode mode;
        // Factors for red, green, blue and alpha, where 256 leaves a channel unchanged.
        uint32_t mul[4];
    };
    const Case cases[] = {
        {"over, turned 30, scaled up", 30, 1.7, Mode::Over, {256, 256, 256, 256}},
        {"over, turned -75, scaled down, faded", -75, 0.6, Mode::Over, {180, 180, 180, 180}},
        {"add, turned 140, tinted and faded", 140, 2.3, Mode::Add, {180, 100, 40, 200}},
        {"add, turned 10", 10, 1.0, Mode::Add, {256, 256, 256, 256}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Source to destination: scale, turn, move into the middle; the blit takes the inverse.
        double r = c.degrees * M_PI / 180.0, cs = std::cos(r) * c.scale, sn = std::sin(r) * c.scale;
        // The shift sends source point (16, 11), near the middle of the rectangle, to (45, 35),
        // the middle of the destination.
        double fx = cs, fxy = -sn, fyx = sn, fy = cs, tx = 45 - (cs * 16 - sn * 11), ty = 35 - (sn * 16 + cs * 11);
        double det = fx * fy - fxy * fyx;
        Inverse inv{fy / det, -fxy / det, 0, -fyx / det, fx / det, 0};
        // Chosen so that (tx, ty) in the destination leads back to the source origin.
        inv.x0 = -(inv.xx * tx + inv.xy * ty);
        inv.y0 = -(inv.yx * tx + inv.yy * ty);

        std::vector<uint32_t> mine = randomPixels(dw * dh, 2, true), reference = mine;
        Pixels src{source.data(), sw, sh, sw * 4}, dst{mine.data(), dw, dh, dw * 4};
        drawAffine(src, sx0, sy0, sx1, sy1, inv, dst, 0, 0, dw, dh, c.mode, c.mul);

        // Pixman gets the rectangle as an image of its own, starting at pixel 2 * 37 + 3 = 77, so
        // what lies outside counts as transparent. Strides are in bytes.
        pixman_image_t* s = pixman_image_create_bits(PIXMAN_a8r8g8b8, sx1 - sx0, sy1 - sy0,
                                                     source.data() + sy0 * sw + sx0, sw * 4);
        pixman_image_t* d = pixman_image_create_bits(PIXMAN_a8r8g8b8, dw, dh, reference.data(), dw * 4);
        // The rectangle's corner is the origin here, hence the subtraction of sx0 and sy0.
        struct pixman_f_transform ft = {{{inv.xx, inv.xy, inv.x0 - sx0}, {inv.yx, inv.yy, inv.y0 - sy0}, {0, 0, 1}}};
        pixman_transform_t xf;
        pixman_transform_from_pixman_f_transform(&xf, &ft);
        pixman_image_set_transform(s, &xf);
        pixman_image_set_filter(s, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        // Stretches 0..256 to 16 bits: 256 becomes 65535 and 180 becomes 46079.
        auto to16 = [](uint32_t m) { return static_cast<uint16_t>(std::min(65535u, m * 65535u / 256u)); };
        pixman_color_t color{to16(c.mul[0]), to16(c.mul[1]), to16(c.mul[2]), to16(c.mul[3])};
        pixman_image_t* mask = pixman_image_create_solid_fill(&color);
        // Makes each mask channel scale its own source channel; without it only the mask's alpha
        // would count and the tint would be lost.
        pixman_image_set_component_alpha(mask, 1);
        pixman_image_composite32(c.mode == Mode::Over ? PIXMAN_OP_OVER : PIXMAN_OP_ADD, s, mask, d, 0, 0, 0, 0, 0, 0,
                                 dw, dh);
        // This frees pixman's image objects, while the vectors still own the pixels read below.
        pixman_image_unref(mask);
        pixman_image_unref(s);
        pixman_image_unref(d);

        int worst = 0, changed = 0;
        std::vector<uint32_t> background = randomPixels(dw * dh, 2, true);
        for (size_t i = 0; i < mine.size(); ++i) {
            for (int shift = 0; shift < 32; shift += 8) {
                int a = (mine[i] >> shift) & 0xFF, b = (reference[i] >> shift) & 0xFF;
                worst = std::max(worst, std::abs(a - b));
            }
            // Counts pixels the reference altered, so that two untouched buffers cannot pass as a
            // match.
            if (reference[i] != background[i]) ++changed;
        }
        EXPECT_LE(worst, 4);
        EXPECT_GT(changed, 100);  // the picture did land
    }
}
