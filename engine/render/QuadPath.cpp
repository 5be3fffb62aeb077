#include <cairo.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>

#include "engine/core/WorkerPool.h"
#include "engine/render/AffineBlit.h"
#include "engine/render/Composite.h"
#include "engine/render/RenderState.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureBackend.h"

// How pictures are drawn.
//
// Two paths for textured quads. Upright and turned quads inside a box clip, in the blend modes
// the pixel library has, go the quad path: pixman straight from the picture's pixels (or, for
// turned quads and tinted ones drawn over, the renderer's own bilinear blit in AffineBlit.cpp),
// which is much faster than cairo's general path; anything else (turned clips, odd blend
// modes) goes through cairo. On the quad path an upright quad covers whole pixels and pads its
// edges, so that it stays crisp when magnified; a turned one samples transparency past its
// edges, which smooths them. A large upright picture drawn scaled the same way again is
// copied from its scaled copy (ScaledCopies.cpp); one of one colour all over (a dimming sheet)
// is a solid fill and needs no copy. Large composites, fills and turned quads are spread in
// bands of rows over the worker threads (Composite.h); the reference (shortcuts off) draws all
// of it on this thread.

namespace eng {

using render::Box;

namespace {

// Picks the cheapest filter that still looks right for the transform.
cairo_filter_t filterFor(const cairo_matrix_t& m) {
    const bool axisAligned = m.yx == 0.0 && m.xy == 0.0;
    if (axisAligned && std::fabs(std::fabs(m.xx) - 1.0) < 1e-6 && std::fabs(std::fabs(m.yy) - 1.0) < 1e-6 &&
        std::fabs(m.x0 - std::round(m.x0)) < 1e-3 && std::fabs(m.y0 - std::round(m.y0)) < 1e-3)
        return CAIRO_FILTER_NEAREST;
    const double sx = std::hypot(m.xx, m.yx), sy = std::hypot(m.xy, m.yy);
    // Strong reduction: a box filter keeps detail from aliasing.
    if (sx < 0.5 || sy < 0.5) return CAIRO_FILTER_GOOD;
    return CAIRO_FILTER_BILINEAR;
}

// The quad path uses pixman directly for the blend modes it has.
bool pixmanOperator(const BlendFunc& blend, pixman_op_t* op) {
    switch (render::operatorFor(blend)) {
    case CAIRO_OPERATOR_OVER: *op = PIXMAN_OP_OVER; return true;
    case CAIRO_OPERATOR_ADD: *op = PIXMAN_OP_ADD; return true;
    case CAIRO_OPERATOR_DEST_OUT: *op = PIXMAN_OP_OUT_REVERSE; return true;
    case CAIRO_OPERATOR_MULTIPLY: *op = PIXMAN_OP_MULTIPLY; return true;
    case CAIRO_OPERATOR_SCREEN: *op = PIXMAN_OP_SCREEN; return true;
    default: return false;  // SOURCE would clear the box around a turned quad
    }
}

bool isUpright(const cairo_matrix_t& m) { return m.xy == 0.0 && m.yx == 0.0; }

bool isWhite(const Color4F& tint) {
    return tint.r >= 254.5f / 255.f && tint.g >= 254.5f / 255.f && tint.b >= 254.5f / 255.f;
}

bool isOpaqueAlpha(float alpha) { return alpha >= 254.5f / 255.f; }

// The pixels a quad of the quad path covers on the target.
Box quadBox(const Rect& tr, const cairo_matrix_t& m) {
    if (!isUpright(m)) return render::deviceBox(m, tr.origin.x, tr.origin.y, tr.size.width, tr.size.height);
    double x0 = tr.origin.x, y0 = tr.origin.y, x1 = tr.getMaxX(), y1 = tr.getMaxY();
    cairo_matrix_transform_point(&m, &x0, &y0);
    cairo_matrix_transform_point(&m, &x1, &y1);
    auto px = [](double v) { return static_cast<int>(std::lround(std::max(-1e8, std::min(1e8, v)))); };
    return {px(std::min(x0, x1)), px(std::min(y0, y1)), px(std::max(x0, x1)), px(std::max(y0, y1))};
}

void markDrawn(const Renderer::State::Target& t, const Box& box) {
    cairo_surface_mark_dirty_rectangle(t.surface.s, box.x0, box.y0, box.width(), box.height());
}

// A quad through the renderer's own bilinear blit, tint and alpha included; a large one
// with `spread` in bands of rows over the workers (each pixel is computed on its own).
void drawTurnedQuad(Renderer::State::Target& t, Texture::Backend* b, const Rect& tr, const cairo_matrix_t& m, bool add,
                    const Color4F& tint, float alpha, const Box& box, bool spread) {
    cairo_matrix_t inv = m;
    if (cairo_matrix_invert(&inv) != CAIRO_STATUS_SUCCESS) return;
    const int tw = b->width(), th = b->height();
    const Box part = render::texturePart(tr, tw, th);
    cairo_surface_flush(b->surface);
    cairo_surface_flush(t.surface.s);
    const blit::Pixels src{reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(b->surface)), tw, th,
                           cairo_image_surface_get_stride(b->surface)};
    const composite::Rows target = render::rowsOf(t);
    const blit::Pixels dst{reinterpret_cast<uint32_t*>(target.data), target.width, target.height, target.stride,
                           target.x0, target.y0};
    if (src.data == nullptr || dst.data == nullptr) return;
    auto fixed = [](float v) { return static_cast<uint32_t>(std::lround(std::max(0.f, std::min(1.f, v)) * 256.f)); };
    const uint32_t mul[4] = {fixed(tint.r * alpha), fixed(tint.g * alpha), fixed(tint.b * alpha), fixed(alpha)};
    const blit::Inverse inverse{inv.xx, inv.xy, inv.x0, inv.yx, inv.yy, inv.y0};
    const blit::Mode mode = add ? blit::Mode::Add : blit::Mode::Over;
    auto rows = [&](int row0, int row1) {
        blit::drawAffine(src, part.x0, part.y0, part.x1, part.y1, inverse, dst, box.x0, box.y0 + row0, box.x1,
                         box.y0 + row1, mode, mul);
    };
    constexpr long long kSpreadPixels = 96 * 1024;
    constexpr int kMinRows = 32;
    if (spread && static_cast<long long>(box.width()) * box.height() >= kSpreadPixels)
        WorkerPool::getInstance().spreadRows(box.height(), kMinRows, rows);
    else
        rows(0, box.height());
    markDrawn(t, box);
}

// A large picture of one colour all over (a dimming sheet) drawn upright, untinted: its box
// gets that colour everywhere, edges included since they are padded, so it is a solid fill,
// with no scaled copy to make or keep. False when the picture is not such a one.
bool drawUniformQuad(Renderer::State& state, Renderer::State::Target& t, Texture::Backend* b, const Color3B& tint,
                     const cairo_matrix_t& m, pixman_op_t op, float alpha, const Box& box, bool opaque) {
    uint32_t pixel = 0;
    if (!state.shortcuts || tint != Color3B::white() || !render::wantsCopy(m, box) || !b->uniformPixel(&pixel))
        return false;
    state.materialize(t, box, opaque);
    auto channel = [&](int shift) { return static_cast<uint16_t>(((pixel >> shift) & 0xffu) * 257u); };
    const composite::Source fill = composite::Source::solid({channel(16), channel(8), channel(0), channel(24)});
    const composite::Source fade = composite::Source::solid({0, 0, 0, render::to16(alpha)});
    cairo_surface_flush(t.surface.s);
    composite::over(op, fill, isOpaqueAlpha(alpha) ? nullptr : &fade, render::rowsOf(t), 0, 0, box.x0, box.y0,
                    box.width(), box.height());
    markDrawn(t, box);
    return true;
}

// A textured quad straight from the texture's pixels into the target, over `box` (the part
// of `quad`, the quad's box on the target, within the clip; `opaque`: it paints all of it);
// pixels of the box outside a turned quad sample nothing (transparent). A group still waiting
// for its surface gets it here, unless the quad is a scaled copy drawn over into it, which then
// stands for the group's pixels.
void drawQuadFast(Renderer::State& state, Renderer::State::Target& t, Texture* texture, const Rect& tr,
                  const cairo_matrix_t& m, pixman_op_t op, const Color4F& tint, float alpha, const Box& quad,
                  const Box& box, bool opaque) {
    if (box.empty()) return;
    Texture::Backend* b = texture->backend();
    const bool upright = isUpright(m);
    const bool white = isWhite(tint);
    const bool mayAlias =
        t.lazy && state.shortcuts && upright && white && op == PIXMAN_OP_OVER && isOpaqueAlpha(alpha) && t.groupBox.contains(box);
    if (!mayAlias) state.materialize(t, box, opaque);
    // Turned quads, and tinted ones drawn over (particles change colour all the time, which
    // would mean a tinted copy of the picture per colour), go through the own blit.
    if ((!upright || (!white && op == PIXMAN_OP_OVER)) && (op == PIXMAN_OP_OVER || op == PIXMAN_OP_ADD)) {
        drawTurnedQuad(t, b, tr, m, op == PIXMAN_OP_ADD, tint, alpha, box, state.shortcuts);
        return;
    }
    // Light adds per channel, so a component mask tints it without a tinted copy.
    const bool tintByMask = !white && op == PIXMAN_OP_ADD;
    const Color3B copyTint = white || tintByMask
                                 ? Color3B::white()
                                 : Color3B(render::toByte(tint.r), render::toByte(tint.g), render::toByte(tint.b));
    pixman_image_t* full = b->imageFor(copyTint);
    if (full == nullptr) return;
    if (upright && !tintByMask && drawUniformQuad(state, t, b, copyTint, m, op, alpha, box, opaque)) return;

    // A part of the texture is its own image over the same pixels, so sampling stops at its edge.
    const int tw = b->width(), th = b->height();
    const Box part = render::texturePart(tr, tw, th);
    if (part.empty()) return;
    pixman_image_t* src = full;
    const bool sub = part.x0 != 0 || part.y0 != 0 || part.x1 != tw || part.y1 != th;
    if (sub) {
        const int stride = pixman_image_get_stride(full);
        auto* bits = reinterpret_cast<uint8_t*>(pixman_image_get_data(full)) +
                     static_cast<size_t>(part.y0) * static_cast<size_t>(stride) + static_cast<size_t>(part.x0) * 4u;
        src = pixman_image_create_bits(pixman_image_get_format(full), part.width(), part.height(),
                                       reinterpret_cast<uint32_t*>(bits), stride);
        if (src == nullptr) return;
    }

    cairo_matrix_t inv = m;
    if (cairo_matrix_invert(&inv) != CAIRO_STATUS_SUCCESS) {
        if (sub) pixman_image_unref(src);
        return;
    }
    const pixman_transform_t xf = render::devicePixelsToPart(inv, part.x0, part.y0);

    // Light tinted by a component mask, or a fade.
    const bool masked = tintByMask || !isOpaqueAlpha(alpha);
    const composite::Source mask =
        tintByMask ? composite::Source::solid({render::to16(tint.r * alpha), render::to16(tint.g * alpha),
                                               render::to16(tint.b * alpha), render::to16(alpha)},
                                              true)
                   : composite::Source::solid({0, 0, 0, render::to16(alpha)});

    pixman_image_t* scaled =
        upright && state.shortcuts ? render::scaledCopy(state, texture, full, copyTint, part, m, inv, quad, box, masked)
                                   : nullptr;
    if (state.inFrame && b->scaled.seen > 0) state.copies.used(texture);
    if (scaled != nullptr && t.lazy) {
        state.alias(t, scaled, box, opaque);
        if (sub) pixman_image_unref(src);
        return;
    }
    state.materialize(t, box, opaque);
    cairo_surface_flush(t.surface.s);
    const int w = box.width(), h = box.height();
    if (scaled != nullptr) {
        // A plain copy.
        composite::Source copy;
        copy.bits = scaled;
        composite::over(op, copy, masked ? &mask : nullptr, render::rowsOf(t), 0, 0, box.x0, box.y0, w, h);
    } else {
        // Sampled straight; the reference draws it all on this thread.
        composite::Source sampled;
        sampled.bits = src;
        sampled.transform = &xf;
        sampled.filter = filterFor(m) == CAIRO_FILTER_NEAREST ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR;
        sampled.repeat = upright ? PIXMAN_REPEAT_PAD : PIXMAN_REPEAT_NONE;
        composite::over(op, sampled, masked ? &mask : nullptr, render::rowsOf(t), box.x0, box.y0, box.x0, box.y0, w,
                        h, state.shortcuts);
    }
    markDrawn(t, box);
    if (sub) pixman_image_unref(src);
}

}  // namespace

void Renderer::drawTexture(const Texture* texture, const Rect& tr, const Rect& dest, const DrawContext& ctx,
                           const QuadStyle& style) {
    State::Target* t = _state->current();
    if (t == nullptr || texture == nullptr) return;
    // A picture still being decoded is waited for only when it is really drawn.
    const bool loaded = texture->isLoaded();
    if (loaded && (texture->backend()->surface == nullptr || texture->backend()->surface == t->surface.s))
        return;  // never into itself
    const float alpha = ctx.opacity * style.tint.a;
    if (!(alpha > 0.5f / 255.f)) return;
    if (!(tr.size.width > 0.f && tr.size.height > 0.f && dest.size.width > 0.f && dest.size.height > 0.f)) return;

    // Texture pixels (y down) to node space (y up), with the flips.
    const float sx = dest.size.width / tr.size.width, sy = dest.size.height / tr.size.height;
    AffineTransform texToNode;
    texToNode.a = style.flipX ? -sx : sx;
    texToNode.d = style.flipY ? sy : -sy;
    texToNode.tx = style.flipX ? dest.getMaxX() + tr.origin.x * sx : dest.origin.x - tr.origin.x * sx;
    texToNode.ty = style.flipY ? dest.origin.y - tr.origin.y * sy : dest.getMaxY() + tr.origin.y * sy;
    const cairo_matrix_t m = render::deviceMatrix(texToNode.then(ctx.world), t->height);
    if (!render::usable(m)) return;
    const Box shape = render::deviceBox(m, tr.origin.x, tr.origin.y, tr.size.width, tr.size.height).intersect(t->clip);
    if (shape.empty()) return;

    const Color4F tintF(ctx.color.r / 255.f * style.tint.r, ctx.color.g / 255.f * style.tint.g,
                        ctx.color.b / 255.f * style.tint.b, 1.f);
    const Color3B tint{render::toByte(tintF.r), render::toByte(tintF.g), render::toByte(tintF.b)};
    const Box target{0, 0, t->width, t->height};
    pixman_op_t op;
    if (t->clipIsBox && pixmanOperator(style.blend, &op)) {
        const Box quad = quadBox(tr, m);
        const Box box = quad.intersect(t->clip).intersect(target);
        // An upright opaque picture drawn over, untinted and unfaded, replaces every pixel of
        // its box.
        const bool opaque = op == PIXMAN_OP_OVER && isUpright(m) && isWhite(tintF) && isOpaqueAlpha(alpha) &&
                            texture->isKnownOpaque() && tr.origin.x >= 0.f && tr.origin.y >= 0.f &&
                            tr.getMaxX() <= static_cast<float>(texture->getPixelsWide()) &&
                            tr.getMaxY() <= static_cast<float>(texture->getPixelsHigh());
        if (!_state->admit(box, texture, opaque, true)) {
            render::prepareCopy(*_state, const_cast<Texture*>(texture), tr, m, tintF, quad, box);
            return;
        }
        drawQuadFast(*_state, *t, const_cast<Texture*>(texture), tr, m, op, tintF, alpha, quad, box, opaque);
        return;
    }
    if (!_state->admit(shape.intersect(target), texture, false)) return;
    Texture::Backend* b = texture->backend();
    cairo_pattern_t* pattern = b->patternFor(tint);
    if (pattern == nullptr) return;
    cairo_pattern_set_filter(pattern, filterFor(m));

    cairo_t* cr = t->cr;
    cairo_set_matrix(cr, &m);
    cairo_set_operator(cr, render::operatorFor(style.blend));
    cairo_set_source(cr, pattern);
    cairo_rectangle(cr, tr.origin.x, tr.origin.y, tr.size.width, tr.size.height);
    render::fillWithAlpha(cr, alpha);
}

}  // namespace eng
