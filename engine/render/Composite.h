#pragma once

// Internal to the engine: the renderer's large pixel operations, spread in bands of rows over
// the worker threads when they are large enough to gain from it. Every pixel is computed on
// its own, the same way whichever thread does it, so banding changes no pixel. Pixman images
// are not to be shared between threads, so each band makes its own over the same memory.

#include <pixman.h>

#include <cstddef>
#include <cstdint>

namespace eng::composite {

// Pixels of a target: premultiplied ARGB32 rows, `width` x `height` of them, whose first
// pixel is the point (x0, y0) of the coordinates the calls below are given in (a layer holds
// only its box of its target).
struct Rows {
    uint8_t* data = nullptr;
    int stride = 0;
    int width = 0, height = 0;
    int x0 = 0, y0 = 0;
    // Opaque pixels whose top byte is no alpha (x8r8g8b8): read only.
    bool opaque = false;
    // The row of point y.
    uint8_t* row(int y) const { return data + static_cast<ptrdiff_t>(y - y0) * stride; }
};

// What a composite reads: a picture's pixels (with how they are sampled), or one colour.
struct Source {
    // A bits image (its format, size, pixels and stride are used; its settings are not).
    pixman_image_t* bits = nullptr;
    const pixman_transform_t* transform = nullptr;
    pixman_filter_t filter = PIXMAN_FILTER_NEAREST;
    pixman_repeat_t repeat = PIXMAN_REPEAT_NONE;
    // Or a solid colour (premultiplied) when `bits` is null.
    pixman_color_t colour{};
    bool componentAlpha = false;

    static Source solid(const pixman_color_t& colour, bool componentAlpha = false) {
        Source s;
        s.colour = colour;
        s.componentAlpha = componentAlpha;
        return s;
    }
};

// pixman_image_composite32(op, src, mask, target, ...) over the target box (x, y, w, h), the
// source sampled from (srcX, srcY) on as pixman does; `mask` may be null (a mask is sampled at
// the source's coordinates). Without `spread` all of it on this thread.
void over(pixman_op_t op, const Source& src, const Source* mask, const Rows& target, int srcX, int srcY, int x, int y,
          int w, int h, bool spread = true);

// Clears the box (x0, y0)-(x1, y1) of `target` to transparent.
void clear(const Rows& target, int x0, int y0, int x1, int y1);

// Draws `content` over `target` where `mask` lets it through, within the box (x0, y0)-(x1, y1),
// all three holding that box: the mask's alpha counts inside `maskBox` (x, y, x1, y1), which its
// rows hold, and is 0 outside it; with `test` it becomes 255 above `limit` and 0 otherwise; `inverted` turns it
// round. The same pixels as pixman's OVER of `content` through such an alpha mask.
void maskedOver(const Rows& content, const Rows& mask, const Rows& target, int x0, int y0, int x1, int y1,
                const int maskBox[4], bool test, uint32_t limit, bool inverted);

}  // namespace eng::composite
