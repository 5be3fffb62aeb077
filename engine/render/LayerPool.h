#pragma once

// Internal to the engine: the surfaces of the renderer's offscreen layers (see LayerPool.cpp
// for how it works).

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/render/RenderBox.h"

namespace eng::render {

class LayerPool {
public:
    LayerPool() = default;
    ~LayerPool();
    LayerPool(const LayerPool&) = delete;
    LayerPool& operator=(const LayerPool&) = delete;

    // A surface holding at least `box`, placed so that its pixel (0, 0) is (box.x0, box.y0):
    // a pooled one when one fits (its pixels left as they were), else a new transparent one
    // (`fresh`). Never null; an empty box gets a one-pixel surface.
    Surface take(const Box& box, bool* fresh);
    // Gives a new surface's pages their memory on a worker thread, ahead of the drawing that
    // would touch them one by one.
    void populate(const Surface& surface);
    // A surface taken and no longer drawn with.
    void giveBack(Surface surface);
    // A frame is done: pooled surfaces that were not used in it are let go.
    void endFrame();
    // The memory of the surfaces taken or pooled.
    size_t bytes() const { return _bytes; }

private:
    struct Pooled {
        cairo_surface_t* surface;
        uint64_t frame;  // given back in
    };
    void destroy(cairo_surface_t* surface);

    std::vector<Pooled> _pool;
    uint64_t _frames = 0;
    size_t _bytes = 0;
};

}  // namespace eng::render
