#pragma once

// Internal to the engine: what the renderer's sources share. Renderer.cpp draws frames and
// the primitives other than pictures and keeps the targets; QuadPath.cpp draws pictures;
// ScaledCopies.cpp keeps their scaled copies within a budget; CoverPlan.cpp plans which
// drawing a frame can leave out; LayerPool.cpp keeps the surfaces of offscreen layers. Each
// of them opens with how it works.

#include <cairo.h>
#include <pixman.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Composite.h"
#include "engine/render/CoverPlan.h"
#include "engine/render/LayerPool.h"
#include "engine/render/RenderBox.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScaledCopies.h"

namespace eng {

class Texture;

namespace render {

// Node space to device space (y down, origin top-left of a target `height` pixels high).
cairo_matrix_t deviceMatrix(const AffineTransform& t, int height);
// Whether a device matrix can be drawn with (finite, not flat).
bool usable(const cairo_matrix_t& m);
// The device box covering a user-space rectangle.
Box deviceBox(const cairo_matrix_t& m, double x, double y, double w, double h);
cairo_operator_t operatorFor(const BlendFunc& b);
// Fills the current path with the current source at `alpha` (a plain fill when opaque).
void fillWithAlpha(cairo_t* cr, double alpha);
uint8_t toByte(float v);
uint16_t to16(float v);

}  // namespace render

// A layer handed out by popGroup: its pixels (null when nothing was drawn into it, while
// measuring or when its composite is covered) and the box they cover, in the coordinates of
// the target it was opened on.
struct Renderer::Layer {
    render::Surface surface;
    render::Box box;
    Renderer::State* owner = nullptr;
    bool pooled = true;  // the surface goes back to the owner's pool; else it is a view of a copy
    size_t serial = render::kNone;  // of a group opened on the frame, in the order of opening
};

struct Renderer::State {
    // What primitives draw into: the frame, a texture or a layer.
    struct Target {
        // Not owned; no pixels while measuring or in a covered group. The pixels cover
        // `surface.box` of the target's coordinates: a layer holds only its box.
        render::Surface surface;
        cairo_t* cr = nullptr;
        int width = 0, height = 0;  // of the target's coordinates (a layer: those of its parent)
        render::Box clip;
        bool clipIsBox = true;  // the clip is exactly `clip` (no turned rectangles)
        std::vector<std::pair<render::Box, bool>> clipStack;
        Texture* texture = nullptr;  // drawing into a texture
        bool group = false;
        bool frame = false;  // the frame itself
        // A group whose composite onto the frame is covered, or one inside such a group:
        // nothing is drawn into it (it has no surface).
        bool covered = false;
        size_t serial = render::kNone;  // a group opened on the frame: see CoverPlan
        // A group whose surface waits for its first drawing (see materialize), and the box
        // its drawing is kept to.
        bool lazy = false;
        render::Box groupBox;
        // A group whose only drawing so far is a scaled copy drawn over: the layer would hold
        // exactly the copy's pixels, and transparency around them.
        struct Alias {
            pixman_image_t* copy = nullptr;  // referenced
            render::Box box;
            bool opaque = false;
        } alias;
    };

    cairo_surface_t* frame = nullptr;
    cairo_t* frameCr = nullptr;
    std::vector<Target> targets;
    uint64_t frames = 0;
    bool shortcuts = true;  // skipping covered drawing, scaled copies, work spread over the workers
    bool inFrame = false;   // drawing a frame (renderScene), into it or into its layers
    render::CoverPlan plan;
    render::LayerPool layers;
    render::ScaledCopies copies;

    ~State();

    Target* current() { return targets.empty() ? nullptr : &targets.back(); }
    void popTarget();
    // Called by each primitive with the pixel box it may change, what it is (the texture
    // drawn, or the kind of primitive) and whether it paints that box opaque; false when it
    // must not draw (measuring, covered). A group's surface is made then, unless the caller
    // `defers` that to materialize or alias.
    bool admit(const render::Box& box, const void* what, bool opaque, bool defer = false);
    // Gives a lazy group target its surface for a first drawing into `first` (painting it
    // whole when `opaque`): a pooled surface is cleared in the group's box unless the
    // drawing paints all of it; an alias is drawn into it.
    void materialize(Target& t, const render::Box& first, bool opaque);
    // A lazy group's first drawing, a scaled copy drawn over, is kept as the group's pixels
    // instead of being drawn into a surface.
    void alias(Target& t, pixman_image_t* copy, const render::Box& box, bool opaque);
    // After admitting the op that composites `layer` onto the current target.
    void compositing(const Layer& layer) { plan.compositing(targets.back().frame, layer.serial); }
    // Opens a group target of `w` x `h` coordinates whose drawing is kept to `box`.
    void openGroup(int w, int h, const render::Box& box);
    // A frame is done: layers and scaled copies it did not use are let go.
    void endFrame();
};

namespace render {

// The target's pixels as rows in its own coordinates.
composite::Rows rowsOf(const Renderer::State::Target& t);
// Clears `b` (target coordinates) of the target's pixels to transparent.
void clearBox(const Renderer::State::Target& t, const Box& b);

}  // namespace render

}  // namespace eng
