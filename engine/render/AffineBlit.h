#pragma once

// Internal to the renderer: a turned (rotated, sheared) picture drawn with bilinear sampling
// into premultiplied ARGB32 pixels. Faster than the general path of the pixel library for the
// two blend modes sprites and particles use most.

#include <cstdint>

namespace eng::blit {

struct Pixels {
    uint32_t* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;  // bytes
    // The coordinates of the first pixel (a destination may hold only part of its target).
    int x0 = 0, y0 = 0;
};

// Destination pixel centre to source coordinates: u = xx * x + xy * y + x0, v = yx * x + yy * y + y0.
struct Inverse {
    double xx, xy, x0, yx, yy, y0;
};

enum class Mode { Over, Add };

// Draws the source rectangle [sx0, sx1) x [sy0, sy1) through `inverse` into the destination
// box [bx0, bx1) x [by0, by1) (in the destination's coordinates, already inside it); outside the rectangle the
// source is transparent. Each sample is multiplied per channel by mul (0..256: red, green,
// blue, alpha) before blending.
void drawAffine(const Pixels& src, int sx0, int sy0, int sx1, int sy1, const Inverse& inverse, const Pixels& dst,
                int bx0, int by0, int bx1, int by1, Mode mode, const uint32_t mul[4]);

}  // namespace eng::blit
