#include "engine/render/LayerPool.h"

#include <algorithm>

#include "engine/core/WorkerPool.h"
#include "engine/render/PixelMemory.h"

// How layer surfaces are kept.
//
// A group (clipping node, node grid, faded subtree) is drawn into a layer first and then
// composited. A layer's pixels cover only its box, not the whole target: a clipping node in
// the middle of a large window costs the memory of its stencil's box, and a layer that is
// composited reads nothing outside its box. Cairo knows where the pixels lie through the
// surface's device offset, and the pixman paths through the box (composite::Rows). Layers given
// back go to a small pool for the next frame, since a scene draws the same groups frame after
// frame: a pooled surface serves a box that fits in it and takes at least half of it, with its
// pixels as they were (the group clears its box unless its first drawing paints it whole),
// since fresh memory costs a page fault per page on its first touch, which takes longer than
// drawing into it; a new surface has its pages given memory on a worker (populate) rather
// than by the faults of the thread that draws. What a frame did not take from the pool is freed at its end, so a scene
// that no longer shows a group costs no memory for it. A new surface is a little larger than
// its box (whole blocks of 32 pixels), so that a box that moves or grows by a few pixels
// still fits.

namespace eng::render {

namespace {

constexpr size_t kMaxPooled = 4;
constexpr int kBlock = 32;

int roundUp(int v) { return (v + kBlock - 1) / kBlock * kBlock; }

size_t bytesOf(cairo_surface_t* s) {
    return static_cast<size_t>(cairo_image_surface_get_stride(s)) * static_cast<size_t>(cairo_image_surface_get_height(s));
}

}  // namespace

LayerPool::~LayerPool() {
    for (Pooled& p : _pool) cairo_surface_destroy(p.surface);
}

void LayerPool::destroy(cairo_surface_t* surface) {
    _bytes -= std::min(_bytes, bytesOf(surface));
    cairo_surface_destroy(surface);
}

Surface LayerPool::take(const Box& box, bool* fresh) {
    const int w = std::max(1, box.width()), h = std::max(1, box.height());
    const long long need = static_cast<long long>(w) * h;
    size_t best = _pool.size();
    long long bestArea = 0;
    for (size_t i = 0; i < _pool.size(); ++i) {
        const int pw = cairo_image_surface_get_width(_pool[i].surface), ph = cairo_image_surface_get_height(_pool[i].surface);
        const long long area = static_cast<long long>(pw) * ph;
        if (pw < w || ph < h || area > 2 * need + kBlock * kBlock * 4) continue;
        if (best == _pool.size() || area < bestArea) {
            best = i;
            bestArea = area;
        }
    }
    cairo_surface_t* s = nullptr;
    if (best < _pool.size()) {
        s = _pool[best].surface;
        _pool.erase(_pool.begin() + static_cast<long>(best));
        *fresh = false;
    } else {
        s = pixels::newSurface(roundUp(w), roundUp(h));
        // At worst an error surface, which draws nothing.
        if (s == nullptr) s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        _bytes += bytesOf(s);
        *fresh = true;
    }
    const int x0 = box.empty() ? 0 : box.x0, y0 = box.empty() ? 0 : box.y0;
    cairo_surface_set_device_offset(s, -x0, -y0);
    return {s, {x0, y0, x0 + cairo_image_surface_get_width(s), y0 + cairo_image_surface_get_height(s)}};
}

void LayerPool::populate(const Surface& surface) {
    constexpr size_t kPopulateFrom = 256 * 1024;
    cairo_surface_t* s = surface.s;
    if (s == nullptr || bytesOf(s) < kPopulateFrom) return;
    // The job keeps the surface; it changes no pixel, so drawing may go on meanwhile.
    cairo_surface_reference(s);
    WorkerPool::getInstance().submit([s] {
        pixels::populate(cairo_image_surface_get_data(s), bytesOf(s));
        cairo_surface_destroy(s);
    });
}

void LayerPool::giveBack(Surface surface) {
    if (!surface) return;
    if (_pool.size() >= kMaxPooled) {
        destroy(_pool.front().surface);
        _pool.erase(_pool.begin());
    }
    _pool.push_back({surface.s, _frames});
}

void LayerPool::endFrame() {
    for (auto it = _pool.begin(); it != _pool.end();) {
        if (it->frame != _frames) {
            destroy(it->surface);
            it = _pool.erase(it);
        } else {
            ++it;
        }
    }
    ++_frames;
}

}  // namespace eng::render
