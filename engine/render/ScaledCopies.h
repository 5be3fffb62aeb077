#pragma once

// Internal to the engine: the scaled copies of large upright pictures, kept within a memory
// budget (see ScaledCopies.cpp for how it works).

#include <cairo.h>
#include <pixman.h>

#include <cstddef>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/RenderBox.h"
#include "engine/render/Renderer.h"

namespace eng {

class Texture;

namespace render {

// The textures holding a scaled copy from this frame or the one before, and the budget they
// keep within together with the layers.
class ScaledCopies {
public:
    ScaledCopies() = default;
    ~ScaledCopies();
    ScaledCopies(const ScaledCopies&) = delete;
    ScaledCopies& operator=(const ScaledCopies&) = delete;

    size_t budget = Renderer::kDefaultCopyBudget;
    // The memory of the renderer's layer surfaces, which copies share the budget with.
    size_t layerBytes = 0;

    // `texture` keeps its copy (or was drawn as a large scaled quad) in this frame.
    void used(Texture* texture);
    // The memory of the copies being made ahead, and the room left in the budget.
    size_t aheadBytes() const;
    size_t room() const;
    // Room for a copy of `bytes` for a quad drawn where it shows: copies of quads covered in
    // this frame, and those made ahead for them, give way to it as far as needed (and none is
    // made again for those until they show). False when even that leaves too little.
    bool makeRoom(size_t bytes, const Texture* shown);
    // A frame is done: copies used in neither it nor the one before are let go.
    void endFrame();
    // While copies and layers together are over the budget, copies go, those drawn last
    // first. Called when the layers grow: a copy in use must not be in hand.
    void keepWithinBudget();

private:
    template <typename Fn>
    void forEach(Fn fn) const;
    std::vector<Texture*> _used, _before;  // retained
};

// The whole texels the texture rectangle `tr` reaches, within the texture's `tw` x `th`.
Box texturePart(const Rect& tr, int tw, int th);
// Target pixels to pixels of the part of a picture that starts at (sx0, sy0), from the
// inverse of the quad's device matrix.
pixman_transform_t devicePixelsToPart(const cairo_matrix_t& inv, int sx0, int sy0);
// Whether a quad's visible part `box` is worth a scaled copy (or, for a picture of one
// colour, a fill).
bool wantsCopy(const cairo_matrix_t& m, const Box& box);

// The scaled copy of the visible part `box` of a large upright quad (`quad` its whole-pixel box
// on the target) drawn from the texture's `part` with device matrix `m` (inverse `inv`) the
// same way as last time; null when the quad does not qualify (yet) or there is no room.
// `full` is the texture's pixels for `tint`; `masked`: drawn through a mask (faded or lit).
pixman_image_t* scaledCopy(Renderer::State& state, Texture* texture, pixman_image_t* full, const Color3B& tint,
                           const Box& part, const cairo_matrix_t& m, const cairo_matrix_t& inv, const Box& quad,
                           const Box& box, bool masked);
// A large upright quad left undrawn because it is covered: its copy is made ahead on a worker.
void prepareCopy(Renderer::State& state, Texture* texture, const Rect& tr, const cairo_matrix_t& m,
                 const Color4F& tint, const Box& quad, const Box& box);

}  // namespace render
}  // namespace eng
