/*
 * Runs pixman composites, clears and masked draws on a box of a target, whole or in bands of rows.
 * Each operation hands inBands a function taking rows [row0, row1) counted from the top of the
 * box, and that function works out its own memory and source offsets. Images are created and
 * released inside the band and only borrow the pixel memory, which has to stay valid until the
 * call ends.
 */
#include "engine/render/Composite.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/WorkerPool.h"

namespace eng::composite {

namespace {

// Worth spreading: boxes of at least this many pixels, in bands of at least kMinRows rows.
constexpr long long kMinPixels = 96 * 1024;
constexpr int kMinRows = 32;

void inBands(int w, int h, const std::function<void(int, int)>& band, bool spread = true) {
    // The product is taken in 64 bits so that large boxes cannot overflow. A box of 300 x 300 =
    // 90000 pixels stays on this thread; 320 x 320 = 102400 reaches the limit of 98304.
    if (!spread || static_cast<long long>(w) * h < kMinPixels)
        band(0, h);
    else
        WorkerPool::getInstance().spreadRows(h, kMinRows, band);
}

// Returns a new image that the caller must unref, or null if pixman could not create it.
// componentAlpha is applied to solid colours only.
pixman_image_t* make(const Source& s) {
    if (s.bits == nullptr) {
        pixman_image_t* image = pixman_image_create_solid_fill(&s.colour);
        if (image != nullptr && s.componentAlpha) pixman_image_set_component_alpha(image, 1);
        return image;
    }
    // A second image over the same pixels: nothing is copied, and the filter, repeat and transform
    // set below leave s.bits untouched.
    pixman_image_t* image =
        pixman_image_create_bits(pixman_image_get_format(s.bits), pixman_image_get_width(s.bits),
                                 pixman_image_get_height(s.bits), pixman_image_get_data(s.bits),
                                 pixman_image_get_stride(s.bits));
    if (image == nullptr) return nullptr;
    if (s.transform != nullptr) pixman_image_set_transform(image, s.transform);
    pixman_image_set_filter(image, s.filter, nullptr, 0);
    pixman_image_set_repeat(image, s.repeat);
    return image;
}

}  // namespace

void over(pixman_op_t op, const Source& src, const Source* mask, const Rows& target, int srcX, int srcY, int x, int y,
          int w, int h, bool spread) {
    if (target.data == nullptr || w <= 0 || h <= 0) return;
    inBands(
        w, h,
        [&](int row0, int row1) {
        pixman_image_t* s = make(src);
        pixman_image_t* m = mask ? make(*mask) : nullptr;
        // The image begins at the band's first row, so the composite's target y is 0 and the
        // source y moves on by row0 instead. With y = 10, target.y0 = 4 and row0 = 64 it starts at
        // stored row 70 and samples from srcY + 64.
        pixman_image_t* d = pixman_image_create_bits(PIXMAN_a8r8g8b8, target.width, row1 - row0,
                                                     reinterpret_cast<uint32_t*>(target.row(y + row0)), target.stride);
        // A null mask pointer means no mask, while a mask that failed to be created stops the
        // draw; otherwise the band would be painted unmasked.
        if (s != nullptr && d != nullptr && (mask == nullptr || m != nullptr))
            pixman_image_composite32(op, s, m, d, srcX, srcY + row0, srcX, srcY + row0, x - target.x0, 0, w,
                                     row1 - row0);
        if (d) pixman_image_unref(d);
        if (m) pixman_image_unref(m);
        if (s) pixman_image_unref(s);
        },
        spread);
}

void clear(const Rows& target, int x0, int y0, int x1, int y1) {
    if (target.data == nullptr || x1 <= x0 || y1 <= y0) return;
    const size_t bytes = static_cast<size_t>(x1 - x0) * 4u;
    inBands(x1 - x0, y1 - y0, [&](int row0, int row1) {
        for (int y = y0 + row0; y < y0 + row1; ++y)
            std::memset(target.row(y) + static_cast<size_t>(x0 - target.x0) * 4u, 0, bytes);
    });
}

void maskedOver(const Rows& content, const Rows& mask, const Rows& target, int x0, int y0, int x1, int y1,
                const int maskBox[4], bool test, uint32_t limit, bool inverted) {
    if (content.data == nullptr || mask.data == nullptr || target.data == nullptr || x1 <= x0 || y1 <= y0) return;
    const int w = x1 - x0;
    // Pixman wants strides in whole 32-bit words, so a width of 5 takes 8 bytes.
    const int coverageStride = (w + 3) / 4 * 4;
    inBands(w, y1 - y0, [&](int row0, int row1) {
        // The mask's alpha as 8-bit coverage for this band, then one composite through it.
        const int rows = row1 - row0;
        // Kept per thread, so that its pages are not faulted in afresh for every composite.
        thread_local std::vector<uint8_t> coverage;
        const size_t need = static_cast<size_t>(coverageStride) * static_cast<size_t>(rows);
        // The buffer only grows and keeps bytes from earlier calls, so the loop below has to write
        // all w bytes of each row.
        if (coverage.size() < need) coverage.resize(need);
        const uint8_t flip = inverted ? 0xff : 0;  // 255 - a, for bytes
        // Clamping splits the row into outside, mask and outside. For a box 10..50 and a mask box
        // 0..20 that is 0, 10 and 30 bytes; a mask box wholly to one side leaves an empty middle.
        const int in0 = std::clamp(maskBox[0], x0, x1), in1 = std::clamp(maskBox[2], in0, x1);
        for (int j = 0; j < rows; ++j) {
            const int y = y0 + row0 + j;
            uint8_t* out = coverage.data() + static_cast<size_t>(j) * static_cast<size_t>(coverageStride);
            if (y < maskBox[1] || y >= maskBox[3]) {
                std::memset(out, flip, static_cast<size_t>(w));
                continue;
            }
            // Outside the mask's box its alpha is 0.
            std::memset(out, flip, static_cast<size_t>(in0 - x0));
            std::memset(out + (in1 - x0), flip, static_cast<size_t>(x1 - in1));
            const auto* m = reinterpret_cast<const uint32_t*>(mask.row(y));
            uint8_t* o = out + (in0 - x0);
            const int n = in1 - in0;
            m += in0 - mask.x0;
            if (mask.opaque) {
                // The top byte is no alpha here, so it counts as 255 without being read; under
                // test it still fails a limit of 255.
                std::memset(o, static_cast<uint8_t>((!test || 255u > limit ? 0xff : 0) ^ flip), static_cast<size_t>(n));
            } else if (test) {
                // The comparison is strict: an alpha equal to limit gives 0 before flipping.
                for (int i = 0; i < n; ++i) o[i] = static_cast<uint8_t>((m[i] >> 24) > limit ? 0xff : 0) ^ flip;
            } else {
                for (int i = 0; i < n; ++i) o[i] = static_cast<uint8_t>(m[i] >> 24) ^ flip;
            }
        }
        auto band = [](const Rows& r, int y, int height) {
            return pixman_image_create_bits(r.opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, r.width, height,
                                            reinterpret_cast<uint32_t*>(r.row(y)), r.stride);
        };
        pixman_image_t* src = band(content, y0 + row0, rows);
        pixman_image_t* dst = band(target, y0 + row0, rows);
        // Created after the resize, which may move the buffer, and released before the band ends,
        // while the bytes still belong to this composite.
        pixman_image_t* cover = pixman_image_create_bits(PIXMAN_a8, w, rows,
                                                         reinterpret_cast<uint32_t*>(coverage.data()), coverageStride);
        // Coverage starts at the box's own corner, hence its 0, 0, while content and target are
        // each offset by their own x0.
        if (src && dst && cover)
            pixman_image_composite32(PIXMAN_OP_OVER, src, cover, dst, x0 - content.x0, 0, 0, 0, x0 - target.x0, 0, w,
                                     rows);
        if (cover) pixman_image_unref(cover);
        if (dst) pixman_image_unref(dst);
        if (src) pixman_image_unref(src);
    });
}

}  // namespace eng::composite
