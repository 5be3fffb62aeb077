#pragma once

// Internal to the engine: pixel boxes and the surfaces the renderer draws into.

#include <cairo.h>

#include <algorithm>
#include <cstddef>

namespace eng::render {

constexpr size_t kNone = static_cast<size_t>(-1);

// Device pixel box, x1 and y1 exclusive.
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
    Box intersect(const Box& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    bool contains(const Box& in) const { return in.x0 >= x0 && in.y0 >= y0 && in.x1 <= x1 && in.y1 <= y1; }
    bool operator==(const Box& o) const {
        return (empty() && o.empty()) || (x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1);
    }
};

// Pixels to draw into or read from: an ARGB32 image surface whose pixel (0, 0) is the point
// (box.x0, box.y0) of its target's coordinates (cairo knows it as the surface's device
// offset). A frame or a texture starts at (0, 0); a layer covers only its box.
struct Surface {
    cairo_surface_t* s = nullptr;
    Box box;
    explicit operator bool() const { return s != nullptr; }
};

}  // namespace eng::render
