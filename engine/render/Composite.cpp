#include "engine/render/Composite.h"

#include <algorithm>
#include <cstring>

#include "engine/core/WorkerPool.h"

namespace eng::composite {

namespace {

// Worth spreading: boxes of at least this many pixels, in bands of at least kMinRows rows.
constexpr long long kMinPixels = 96 * 1024;
constexpr int kMinRows = 32;

void inBands(int w, int h, const std::function<void(int, int)>& band) {
    if (static_cast<long long>(w) * h < kMinPixels)
        band(0, h);
    else
        WorkerPool::getInstance().spreadRows(h, kMinRows, band);
}

pixman_image_t* make(const Source& s) {
    if (s.bits == nullptr) {
        pixman_image_t* image = pixman_image_create_solid_fill(&s.colour);
        if (image != nullptr && s.componentAlpha) pixman_image_set_component_alpha(image, 1);
        return image;
    }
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

// Straight from pixman's arithmetic for 8-bit channels: x * a / 255, rounded.
inline uint32_t mul(uint32_t x, uint32_t a) {
    uint32_t t = x * a + 0x80;
    return ((t >> 8) + t) >> 8;
}

// src over dst, both premultiplied, as pixman does it (saturating per channel).
inline uint32_t overPixel(uint32_t src, uint32_t dst) {
    uint32_t ia = 255 - (src >> 24);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t c = ((src >> shift) & 0xffu) + mul((dst >> shift) & 0xffu, ia);
        out |= std::min<uint32_t>(c, 255u) << shift;
    }
    return out;
}

// src times the mask's alpha, per channel.
inline uint32_t inPixel(uint32_t src, uint32_t a) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) out |= mul((src >> shift) & 0xffu, a) << shift;
    return out;
}

}  // namespace

void over(pixman_op_t op, const Source& src, const Source* mask, const Rows& target, int srcX, int srcY, int x, int y,
          int w, int h) {
    if (target.data == nullptr || w <= 0 || h <= 0) return;
    inBands(w, h, [&](int row0, int row1) {
        pixman_image_t* s = make(src);
        pixman_image_t* m = mask ? make(*mask) : nullptr;
        pixman_image_t* d = pixman_image_create_bits(
            PIXMAN_a8r8g8b8, target.width, row1 - row0,
            reinterpret_cast<uint32_t*>(target.data + static_cast<size_t>(y + row0) * static_cast<size_t>(target.stride)),
            target.stride);
        if (s != nullptr && d != nullptr && (mask == nullptr || m != nullptr))
            pixman_image_composite32(op, s, m, d, srcX, srcY + row0, srcX, srcY + row0, x, 0, w, row1 - row0);
        if (d) pixman_image_unref(d);
        if (m) pixman_image_unref(m);
        if (s) pixman_image_unref(s);
    });
}

void clear(const Rows& target, int x0, int y0, int x1, int y1) {
    if (target.data == nullptr || x1 <= x0 || y1 <= y0) return;
    const size_t bytes = static_cast<size_t>(x1 - x0) * 4u;
    inBands(x1 - x0, y1 - y0, [&](int row0, int row1) {
        for (int y = y0 + row0; y < y0 + row1; ++y)
            std::memset(target.data + static_cast<size_t>(y) * static_cast<size_t>(target.stride) +
                            static_cast<size_t>(x0) * 4u,
                        0, bytes);
    });
}

void maskedOver(const Rows& content, const Rows& mask, const Rows& target, int x0, int y0, int x1, int y1,
                const int maskBox[4], bool test, uint32_t limit, bool inverted) {
    if (content.data == nullptr || mask.data == nullptr || target.data == nullptr || x1 <= x0 || y1 <= y0) return;
    inBands(x1 - x0, y1 - y0, [&](int row0, int row1) {
        for (int y = y0 + row0; y < y0 + row1; ++y) {
            const size_t at = static_cast<size_t>(y);
            const auto* c = reinterpret_cast<const uint32_t*>(content.data + at * static_cast<size_t>(content.stride));
            const auto* m = reinterpret_cast<const uint32_t*>(mask.data + at * static_cast<size_t>(mask.stride));
            auto* d = reinterpret_cast<uint32_t*>(target.data + at * static_cast<size_t>(target.stride));
            const bool rowInMask = y >= maskBox[1] && y < maskBox[3];
            for (int x = x0; x < x1; ++x) {
                uint32_t a = (rowInMask && x >= maskBox[0] && x < maskBox[2]) ? m[x] >> 24 : 0;
                if (test) a = a > limit ? 255 : 0;
                if (inverted) a = 255 - a;
                if (a == 0) continue;
                uint32_t s = a == 255 ? c[x] : inPixel(c[x], a);
                if (s == 0) continue;
                d[x] = (s >> 24) == 255 ? s : overPixel(s, d[x]);
            }
        }
    });
}

}  // namespace eng::composite
