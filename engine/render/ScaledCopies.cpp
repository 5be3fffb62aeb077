#include "engine/render/ScaledCopies.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderState.h"
#include "engine/render/ScaleJob.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureBackend.h"

// How scaled copies work.
//
// A large upright picture drawn scaled the same way frame after frame (a background) costs a
// bilinear scaling of every pixel each time. Drawn the same way twice in a row, it gets a
// copy of the part of it that lies on the target, already scaled, and from then on costs a
// plain copy. A picture drawn through a mask (faded, or light tinted by a mask) gets its copy
// at once: scaling through a mask is the pixel library's slow path, scaling and then masking
// two fast ones. The copy holds the visible part alone, so where in the quad that part lies
// is part of what it was made for: a quad that moves gets a new copy, never a stale one.
//
// A large picture from a file left undrawn because something covers it (the curtain over a
// scene just built) has its copy made ahead on a worker, so that its first visible draw is a
// plain copy; a copy made ahead serves only the very transform it was made for, and the ones
// in progress take at most a frame's worth of memory. A picture covered for longer than a
// curtain lasts lets its copy go.
//
// Copies together keep within a memory budget (Renderer::setCopyBudget), first come first
// served in drawing order, so backgrounds, drawn first, get theirs first; copies of quads
// covered in the frame, and those made ahead for them, give way to quads that show (the
// curtain over a scene, whose copy then also serves as the layer of its tiled leave). A quad
// past the budget is drawn straight (the same pixels, more work) until there is room. A copy
// not used in a frame and the one before is let go.

namespace eng::render {

namespace {

size_t copyBytes(const Box& box) { return static_cast<size_t>(box.width()) * static_cast<size_t>(box.height()) * 4u; }

// Whether the backend's scaled copy was made for this draw; if not, it is dropped and set up
// for it.
bool copyFits(Texture::Backend* b, const Color3B& tint, const Box& part, const cairo_matrix_t& m, const Box& quad,
              const Box& box) {
    const int w = box.width(), h = box.height();
    Texture::Backend::ScaledCopy& c = b->scaled;
    const double fx = m.x0 - std::floor(m.x0), fy = m.y0 - std::floor(m.y0);
    const int ox = box.x0 - quad.x0, oy = box.y0 - quad.y0;
    bool same = c.version == b->version && c.tint == tint && c.sx0 == part.x0 && c.sy0 == part.y0 &&
                c.sx1 == part.x1 && c.sy1 == part.y1 && c.xx == m.xx && c.yy == m.yy && std::fabs(c.fx - fx) < 1e-9 &&
                std::fabs(c.fy - fy) < 1e-9 && c.quadWidth == quad.width() && c.quadHeight == quad.height() &&
                c.ox == ox && c.oy == oy && c.width == w && c.height == h;
    // A copy made ahead is only for the very transform it was made for.
    if (same && c.ahead && (c.x0 != m.x0 || c.y0 != m.y0)) same = false;
    if (!same) {
        c.drop();
        c.version = b->version;
        c.tint = tint;
        c.sx0 = part.x0;
        c.sy0 = part.y0;
        c.sx1 = part.x1;
        c.sy1 = part.y1;
        c.xx = m.xx;
        c.yy = m.yy;
        c.fx = fx;
        c.fy = fy;
        c.quadWidth = quad.width();
        c.quadHeight = quad.height();
        c.ox = ox;
        c.oy = oy;
        c.width = w;
        c.height = h;
    }
    return same;
}

// What a scaled copy of `part` of `full` is made from, for a quad whose device matrix has the
// inverse `inv`: target pixel (box.x0 + i, box.y0 + j) is copy pixel (i, j).
ScaleSource scaleSource(pixman_image_t* full, const Box& part, const cairo_matrix_t& inv, const Box& box) {
    ScaleSource source;
    source.bits = pixman_image_get_data(full);
    source.stride = pixman_image_get_stride(full);
    source.format = pixman_image_get_format(full);
    source.sx0 = part.x0;
    source.sy0 = part.y0;
    source.sx1 = part.x1;
    source.sy1 = part.y1;
    source.transform = devicePixelsToPart(inv, part.x0, part.y0);
    source.x0 = box.x0;
    source.y0 = box.y0;
    source.width = box.width();
    source.height = box.height();
    return source;
}

bool isUprightWhite(const cairo_matrix_t& m, const Color4F& tint) {
    return m.xy == 0.0 && m.yx == 0.0 && tint.r >= 254.5f / 255.f && tint.g >= 254.5f / 255.f &&
           tint.b >= 254.5f / 255.f;
}

}  // namespace

// --- the budget ---

ScaledCopies::~ScaledCopies() {
    for (Texture* t : _used) t->release();
    for (Texture* t : _before) t->release();
}

template <typename Fn>
void ScaledCopies::forEach(Fn fn) const {
    for (Texture* t : _used) fn(t, t->backend()->scaled);
    for (Texture* t : _before)
        if (std::find(_used.begin(), _used.end(), t) == _used.end()) fn(t, t->backend()->scaled);
}

void ScaledCopies::used(Texture* texture) {
    if (std::find(_used.begin(), _used.end(), texture) != _used.end()) return;
    texture->retain();
    _used.push_back(texture);
}

size_t ScaledCopies::aheadBytes() const {
    size_t bytes = 0;
    forEach([&](Texture*, const Texture::Backend::ScaledCopy& c) {
        if (c.ahead) bytes += c.bytes();
    });
    return bytes;
}

size_t ScaledCopies::room() const {
    size_t bytes = layerBytes;
    forEach([&](Texture*, const Texture::Backend::ScaledCopy& c) {
        if (c.image || c.ahead) bytes += c.bytes();
    });
    return bytes < budget ? budget - bytes : 0;
}

bool ScaledCopies::makeRoom(size_t bytes, const Texture* shown) {
    size_t available = room();
    if (bytes <= available) return true;
    // Copies made ahead, and those of quads covered in this frame.
    std::vector<Texture*> idle;
    size_t freed = 0;
    forEach([&](Texture* t, const Texture::Backend::ScaledCopy& c) {
        if (t == shown || !(c.ahead || (c.image && c.coveredFrames > 0))) return;
        idle.push_back(t);
        freed += c.bytes();
    });
    if (bytes > available + freed) return false;
    for (Texture* t : idle) {
        Texture::Backend::ScaledCopy& c = t->backend()->scaled;
        available += c.bytes();
        if (c.ahead) c.ahead->cancel();
        c.ahead.reset();
        if (c.image) pixman_image_unref(c.image);
        c.image = nullptr;
        c.seen = 0;
        c.givenUp = true;
        if (bytes <= available) break;
    }
    return true;
}

void ScaledCopies::endFrame() {
    for (Texture* t : _before)
        if (std::find(_used.begin(), _used.end(), t) == _used.end()) t->backend()->scaled.drop();
    // Still held here: a texture of the frame before may have no other owner left.
    keepWithinBudget();
    for (Texture* t : _before) t->release();
    _before.swap(_used);
    _used.clear();
}

void ScaledCopies::keepWithinBudget() {
    auto over = [&] {
        size_t bytes = layerBytes;
        forEach([&](Texture*, const Texture::Backend::ScaledCopy& c) {
            if (c.image || c.ahead) bytes += c.bytes();
        });
        return bytes > budget;
    };
    for (std::vector<Texture*>* list : {&_used, &_before})
        for (auto it = list->rbegin(); it != list->rend() && over(); ++it) {
            Texture::Backend::ScaledCopy& c = (*it)->backend()->scaled;
            if (c.image || c.ahead) c.drop();
        }
}

// --- copies ---

Box texturePart(const Rect& tr, int tw, int th) {
    return {std::max(0, static_cast<int>(std::floor(tr.origin.x))),
            std::max(0, static_cast<int>(std::floor(tr.origin.y))),
            std::min(tw, static_cast<int>(std::ceil(tr.getMaxX()))),
            std::min(th, static_cast<int>(std::ceil(tr.getMaxY())))};
}

pixman_transform_t devicePixelsToPart(const cairo_matrix_t& inv, int sx0, int sy0) {
    struct pixman_f_transform ft;
    ft.m[0][0] = inv.xx;
    ft.m[0][1] = inv.xy;
    ft.m[0][2] = inv.x0 - sx0;
    ft.m[1][0] = inv.yx;
    ft.m[1][1] = inv.yy;
    ft.m[1][2] = inv.y0 - sy0;
    ft.m[2][0] = 0;
    ft.m[2][1] = 0;
    ft.m[2][2] = 1;
    pixman_transform_t xf;
    pixman_transform_from_pixman_f_transform(&xf, &ft);
    return xf;
}

bool wantsCopy(const cairo_matrix_t& m, const Box& box) {
    constexpr long long kMinPixels = 256 * 256;
    const int w = box.width(), h = box.height();
    const bool unit = std::fabs(std::fabs(m.xx) - 1.0) < 1e-6 && std::fabs(std::fabs(m.yy) - 1.0) < 1e-6;
    return !unit && w > 0 && h > 0 && static_cast<long long>(w) * h >= kMinPixels;
}

pixman_image_t* scaledCopy(Renderer::State& state, Texture* texture, pixman_image_t* full, const Color3B& tint,
                           const Box& part, const cairo_matrix_t& m, const cairo_matrix_t& inv, const Box& quad,
                           const Box& box, bool masked) {
    if (!wantsCopy(m, box)) return nullptr;
    Texture::Backend* b = texture->backend();
    copyFits(b, tint, part, m, quad, box);
    Texture::Backend::ScaledCopy& c = b->scaled;
    c.coveredFrames = 0;
    c.givenUp = false;
    if (c.ahead) {
        // Made ahead: in use at once.
        c.image = c.ahead->take();
        c.ahead.reset();
        c.seen = std::max(c.seen, 1);
    }
    if (++c.seen < 2 && !masked) return nullptr;
    if (c.image == nullptr) {
        if (!state.copies.makeRoom(copyBytes(box), texture)) return nullptr;  // drawn straight meanwhile
        c.image = makeScaledCopy(scaleSource(full, part, inv, box), true);
        if (c.image == nullptr) return nullptr;
    }
    return c.image;
}

void prepareCopy(Renderer::State& state, Texture* texture, const Rect& tr, const cairo_matrix_t& m,
                 const Color4F& tint, const Box& quad, const Box& box) {
    if (!state.shortcuts || !state.inFrame || state.plan.measuring() || !isUprightWhite(m, tint) ||
        !texture->isDecoded() || texture->getPath().empty() || !wantsCopy(m, box))
        return;
    Texture::Backend* b = texture->backend();
    uint32_t pixel = 0;
    if (b->uniformPixel(&pixel)) return;  // drawn as a fill
    const Box part = texturePart(tr, b->width(), b->height());
    if (part.empty()) return;
    Texture::Backend::ScaledCopy& c = b->scaled;
    const bool fits = copyFits(b, Color3B::white(), part, m, quad, box);
    if (fits && (c.image || c.ahead)) {
        // Kept while covered, for as long as a curtain covers a scene: a picture that stays
        // under another one does not hold a copy for ever.
        constexpr int kMaxCoveredFrames = 150;
        if (++c.coveredFrames > kMaxCoveredFrames) {
            if (c.image) pixman_image_unref(c.image);
            c.image = nullptr;
            if (c.ahead) c.ahead->cancel();
            c.ahead.reset();
            c.seen = 0;
            c.givenUp = true;
        }
        state.copies.used(texture);
        return;
    }
    if (fits && c.givenUp) {
        state.copies.used(texture);
        return;
    }
    // Copies in progress take at most a frame's worth of memory.
    const size_t bytes = c.bytes();
    const size_t frameBytes = state.frame ? static_cast<size_t>(cairo_image_surface_get_stride(state.frame)) *
                                                static_cast<size_t>(cairo_image_surface_get_height(state.frame))
                                          : 0;
    if (state.copies.aheadBytes() + bytes > frameBytes || bytes > state.copies.room()) return;
    pixman_image_t* full = b->imageFor(Color3B::white());
    cairo_matrix_t inv = m;
    if (full == nullptr || cairo_matrix_invert(&inv) != CAIRO_STATUS_SUCCESS) return;
    c.ahead = ScaleJob::start(scaleSource(full, part, inv, box), b->surface);
    c.x0 = m.x0;
    c.y0 = m.y0;
    state.copies.used(texture);
}

}  // namespace eng::render
