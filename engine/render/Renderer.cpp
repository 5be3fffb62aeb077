#include "engine/render/Renderer.h"

#include <cairo.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/render/Composite.h"
#include "engine/render/Image.h"
#include "engine/render/PixelMemory.h"
#include "engine/render/RenderState.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureBackend.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TileGrid.h"

// How drawing works here.
//
// Targets: the frame, a texture (render targets) or an offscreen layer (groups) form a stack;
// primitives draw into the top one, in the coordinates of the frame or texture (window pixels,
// y down). A layer's pixels cover only its box (LayerPool.cpp). Pictures go through the quad
// path (QuadPath.cpp), with scaled copies of large ones within a memory budget
// (ScaledCopies.cpp); paths, strips and layer composites go through cairo here, clipped
// drawing and large fills through pixman in bands over the workers (Composite.h).
//
// A frame is visited twice, the first time only to plan what later opaque pictures cover, so
// that the second pass leaves it undrawn (CoverPlan.cpp). Every shortcut leaves each pixel as
// drawing everything would; setShortcuts(false) draws everything, on this thread, as the
// reference the shortcuts are tested against.

namespace eng {

using render::Box;

namespace render {

cairo_matrix_t deviceMatrix(const AffineTransform& t, int height) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, -t.b, t.c, -t.d, t.tx, height - t.ty);
    return m;
}

bool usable(const cairo_matrix_t& m) {
    const double det = m.xx * m.yy - m.yx * m.xy;
    return std::isfinite(det) && std::fabs(det) > 1e-10 && std::isfinite(m.x0) && std::isfinite(m.y0);
}

Box deviceBox(const cairo_matrix_t& m, double x, double y, double w, double h) {
    double xs[4], ys[4];
    const double px[4] = {x, x + w, x, x + w}, py[4] = {y, y, y + h, y + h};
    for (int i = 0; i < 4; ++i) {
        xs[i] = px[i];
        ys[i] = py[i];
        cairo_matrix_transform_point(&m, &xs[i], &ys[i]);
    }
    const double x0 = std::min({xs[0], xs[1], xs[2], xs[3]}), x1 = std::max({xs[0], xs[1], xs[2], xs[3]});
    const double y0 = std::min({ys[0], ys[1], ys[2], ys[3]}), y1 = std::max({ys[0], ys[1], ys[2], ys[3]});
    auto clampInt = [](double v) { return static_cast<int>(std::max(-1e8, std::min(1e8, v))); };
    return {clampInt(std::floor(x0)), clampInt(std::floor(y0)), clampInt(std::ceil(x1)), clampInt(std::ceil(y1))};
}

cairo_operator_t operatorFor(const BlendFunc& b) {
    if (b.isAdditive()) return CAIRO_OPERATOR_ADD;
    if (b.src == BlendFactor::Zero && b.dst == BlendFactor::OneMinusSrcAlpha) return CAIRO_OPERATOR_DEST_OUT;
    if (b.src == BlendFactor::DstColor && (b.dst == BlendFactor::Zero || b.dst == BlendFactor::OneMinusSrcAlpha))
        return CAIRO_OPERATOR_MULTIPLY;
    if (b.src == BlendFactor::One && b.dst == BlendFactor::OneMinusSrcColor) return CAIRO_OPERATOR_SCREEN;
    if (b.src == BlendFactor::One && b.dst == BlendFactor::Zero) return CAIRO_OPERATOR_SOURCE;
    // Premultiplied and straight alpha blending look the same here: pictures are held
    // premultiplied and drawn over.
    return CAIRO_OPERATOR_OVER;
}

void fillWithAlpha(cairo_t* cr, double alpha) {
    if (alpha >= 254.5 / 255.0) {
        cairo_fill(cr);
        return;
    }
    cairo_save(cr);
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::max(0.f, std::min(1.f, v)) * 255.f)); }
uint16_t to16(float v) { return static_cast<uint16_t>(std::lround(std::max(0.f, std::min(1.f, v)) * 65535.f)); }

namespace {

composite::Rows rowsOfSurface(const Surface& s) {
    if (s.s == nullptr) return {};
    return {cairo_image_surface_get_data(s.s), cairo_image_surface_get_stride(s.s), cairo_image_surface_get_width(s.s),
            cairo_image_surface_get_height(s.s), s.box.x0, s.box.y0,
            cairo_image_surface_get_format(s.s) == CAIRO_FORMAT_RGB24};
}

}  // namespace

composite::Rows rowsOf(const Renderer::State::Target& t) { return rowsOfSurface(t.surface); }

void clearBox(const Renderer::State::Target& t, const Box& b) {
    if (b.empty() || !t.surface) return;
    cairo_surface_flush(t.surface.s);
    composite::clear(rowsOf(t), b.x0, b.y0, b.x1, b.y1);
    cairo_surface_mark_dirty(t.surface.s);
}

}  // namespace render

namespace {

bool finite(const Vec2& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// What an op is, for primitives that draw no texture.
const char kPathOp = 0, kStripOp = 0, kLayerOp = 0;

void setColor(cairo_t* cr, const Color4F& c, const DrawContext& ctx) {
    cairo_set_source_rgba(cr, c.r * ctx.color.r / 255.0, c.g * ctx.color.g / 255.0, c.b * ctx.color.b / 255.0,
                          std::max(0.f, std::min(1.f, c.a)) * ctx.opacity);
}

// A cairo surface over exactly the pixels of `box` (within the surface's box), placed as the
// surface is.
cairo_surface_t* boxView(const render::Surface& s, const Box& box) {
    cairo_surface_flush(s.s);
    const int stride = cairo_image_surface_get_stride(s.s);
    unsigned char* data = cairo_image_surface_get_data(s.s);
    if (data == nullptr) return nullptr;
    unsigned char* first =
        data + static_cast<ptrdiff_t>(box.y0 - s.box.y0) * stride + static_cast<ptrdiff_t>(box.x0 - s.box.x0) * 4;
    cairo_surface_t* view = cairo_image_surface_create_for_data(first, cairo_image_surface_get_format(s.s),
                                                                box.width(), box.height(), stride);
    cairo_surface_set_device_offset(view, -box.x0, -box.y0);
    return view;
}

// A cairo surface over a scaled copy's pixels, placed at `box` (the copy's place), keeping
// the copy for as long as it lives.
render::Surface copyView(pixman_image_t* copy, const Box& box) {
    const cairo_format_t format =
        pixman_image_get_format(copy) == PIXMAN_x8r8g8b8 ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
    cairo_surface_t* view =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixman_image_get_data(copy)), format,
                                            pixman_image_get_width(copy), pixman_image_get_height(copy),
                                            pixman_image_get_stride(copy));
    static const cairo_user_data_key_t kCopy{};
    pixman_image_ref(copy);
    if (cairo_surface_set_user_data(view, &kCopy, copy, [](void* p) { pixman_image_unref(static_cast<pixman_image_t*>(p)); }) !=
        CAIRO_STATUS_SUCCESS)
        pixman_image_unref(copy);
    cairo_surface_set_device_offset(view, -box.x0, -box.y0);
    return {view, {box.x0, box.y0, box.x0 + pixman_image_get_width(copy), box.y0 + pixman_image_get_height(copy)}};
}

render::Surface frameSurface(cairo_surface_t* s) {
    return {s, {0, 0, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)}};
}

}  // namespace

// --- state ---

Renderer::State::~State() {
    while (!targets.empty()) popTarget();
    if (frameCr) cairo_destroy(frameCr);
    if (frame) cairo_surface_destroy(frame);
}

void Renderer::State::popTarget() {
    Target& t = targets.back();
    if (t.cr != nullptr) {
        while (!t.clipStack.empty()) {
            cairo_restore(t.cr);
            t.clipStack.pop_back();
        }
        if (t.cr != frameCr) cairo_destroy(t.cr);
    }
    if (t.surface) cairo_surface_flush(t.surface.s);
    if (t.texture && t.surface) t.texture->backend()->touch();
    if (t.alias.copy) pixman_image_unref(t.alias.copy);
    targets.pop_back();
}

bool Renderer::State::admit(const Box& box, const void* what, bool opaque, bool defer) {
    Target& t = targets.back();
    if (!t.frame) {
        if (plan.measuring() || t.covered) return false;
        if (t.lazy && !defer) materialize(t, box, opaque);
        return true;
    }
    return plan.admitOnFrame(box, what, opaque);
}

// A group's surface is taken when something is first drawn into it, or when it is handed out
// with nothing drawn. Only its box is cleared (what lies outside it is never read), not at all
// on a new surface, and not when the first drawing paints the whole box opaque. A group whose
// composite onto the frame is covered gets no surface, and neither does one whose only
// drawing is a scaled copy (the curtain's picture under its tiles, a stencil): its layer is
// that copy, with transparency around it.
void Renderer::State::openGroup(int w, int h, const Box& box) {
    const Target* parent = current();
    Target t;
    t.width = w;
    t.height = h;
    t.clip = box;
    t.group = true;
    t.covered = parent != nullptr && parent->covered;
    if (parent != nullptr && parent->frame && plan.openOnFrame(&t.serial)) t.covered = true;
    t.lazy = !plan.measuring() && !t.covered;
    t.groupBox = box;
    targets.push_back(t);
}

void Renderer::State::materialize(Target& t, const Box& first, bool opaque) {
    if (!t.lazy) return;
    t.lazy = false;
    bool fresh = false;
    t.surface = layers.take(t.groupBox, &fresh);
    if (layers.bytes() > copies.layerBytes) {
        // Layers share the copies' budget: room is made at once, before the new pages take
        // memory.
        copies.layerBytes = layers.bytes();
        copies.keepWithinBudget();
    }
    if (fresh && shortcuts) layers.populate(t.surface);
    t.cr = cairo_create(t.surface.s);
    cairo_rectangle(t.cr, t.groupBox.x0, t.groupBox.y0, t.groupBox.width(), t.groupBox.height());
    cairo_clip(t.cr);
    Target::Alias alias = t.alias;
    t.alias = {};
    const bool paintsAll = alias.copy ? alias.opaque && alias.box.contains(t.groupBox) : opaque && first.contains(t.groupBox);
    if (!fresh && !(shortcuts && paintsAll)) render::clearBox(t, t.groupBox);
    if (alias.copy == nullptr) return;
    composite::Source copy;
    copy.bits = alias.copy;
    cairo_surface_flush(t.surface.s);
    composite::over(PIXMAN_OP_OVER, copy, nullptr, render::rowsOf(t), 0, 0, alias.box.x0, alias.box.y0,
                    alias.box.width(), alias.box.height());
    cairo_surface_mark_dirty_rectangle(t.surface.s, alias.box.x0, alias.box.y0, alias.box.width(), alias.box.height());
    pixman_image_unref(alias.copy);
}

void Renderer::State::alias(Target& t, pixman_image_t* copy, const Box& box, bool opaque) {
    pixman_image_ref(copy);
    t.alias = {copy, box, opaque};
}

void Renderer::State::endFrame() {
    layers.endFrame();
    copies.layerBytes = layers.bytes();
    copies.endFrame();
    ++frames;
    pixels::tick();
}

void Renderer::LayerDeleter::operator()(Layer* layer) const {
    if (layer == nullptr) return;
    if (layer->surface) {
        if (layer->owner && layer->pooled)
            layer->owner->layers.giveBack(layer->surface);
        else
            cairo_surface_destroy(layer->surface.s);
    }
    delete layer;
}

Renderer::Renderer() : _state(std::make_unique<State>()) {}
Renderer::~Renderer() = default;

// --- frames ---

void Renderer::renderScene(Node* root, int width, int height, Color4B clear) {
    State& s = *_state;
    while (!s.targets.empty()) s.popTarget();
    width = std::max(1, width);
    height = std::max(1, height);
    if (s.frame == nullptr || cairo_image_surface_get_width(s.frame) != width ||
        cairo_image_surface_get_height(s.frame) != height) {
        if (s.frameCr) cairo_destroy(s.frameCr);
        if (s.frame) cairo_surface_destroy(s.frame);
        s.frame = pixels::newSurface(width, height);
        if (s.frame == nullptr) s.frame = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        s.frameCr = cairo_create(s.frame);
    } else if (cairo_status(s.frameCr) != CAIRO_STATUS_SUCCESS) {
        // A context in error stays so: start a fresh one rather than draw nothing ever after.
        cairo_destroy(s.frameCr);
        s.frameCr = cairo_create(s.frame);
    }

    State::Target frame;
    frame.width = width;
    frame.height = height;
    frame.clip = {0, 0, width, height};
    frame.frame = true;

    // First pass: what would be drawn, to find what later opaque pictures cover.
    s.plan.beginFrame();
    bool clearCovered = false;
    if (s.shortcuts && root != nullptr) {
        s.plan.startMeasuring();
        s.targets.push_back(frame);
        root->visit(*this, DrawContext{});
        while (!s.targets.empty()) s.popTarget();
        clearCovered = s.plan.finishMeasuring(width, height);
    }

    frame.surface = frameSurface(s.frame);
    frame.cr = s.frameCr;
    auto draw = [&](bool skipping) {
        cairo_t* cr = s.frameCr;
        if (!skipping || !clearCovered) {
            cairo_reset_clip(cr);
            cairo_identity_matrix(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_set_source_rgba(cr, clear.r / 255.0, clear.g / 255.0, clear.b / 255.0, clear.a / 255.0);
            cairo_paint(cr);
        }
        s.plan.startDrawing(skipping);
        s.inFrame = true;
        s.targets.push_back(frame);
        if (root != nullptr) root->visit(*this, DrawContext{});
        while (!s.targets.empty()) s.popTarget();
        s.plan.finishDrawing();
        s.inFrame = false;
        return !skipping || s.plan.drewAsMeasured();
    };
    // A node that drew differently the second time (it should not) gets the frame drawn
    // again in full, so skipping never shows a wrong pixel.
    const bool skipping = s.shortcuts && root != nullptr;
    s.plan.setClearSkipped(skipping && clearCovered);
    if (skipping && draw(true)) {
        s.plan.tally(true);
    } else {
        s.plan.tally(false);
        draw(false);
    }
    s.endFrame();
}

void Renderer::setShortcuts(bool on) { _state->shortcuts = on; }
void Renderer::setCopyBudget(size_t bytes) { _state->copies.budget = bytes; }
bool Renderer::hasShortcuts() const { return _state->shortcuts; }
size_t Renderer::skippedLastFrame() const { return _state->plan.skipped(); }
bool Renderer::clearSkippedLastFrame() const { return _state->plan.clearSkipped(); }
size_t Renderer::layersSkippedLastFrame() const { return _state->plan.layersSkipped(); }

Image Renderer::frameImage() const { return pixels::imageFromSurface(_state->frame); }
int Renderer::frameWidth() const { return _state->frame ? cairo_image_surface_get_width(_state->frame) : 0; }
int Renderer::frameHeight() const { return _state->frame ? cairo_image_surface_get_height(_state->frame) : 0; }
const unsigned char* Renderer::frameData() const {
    return _state->frame ? cairo_image_surface_get_data(_state->frame) : nullptr;
}
int Renderer::frameStride() const { return _state->frame ? cairo_image_surface_get_stride(_state->frame) : 0; }

bool Renderer::saveScreenshot(const std::string& path) {
    Engine& engine = Engine::getInstance();
    Scene* scene = engine.getRunningScene();
    if (scene == nullptr) return false;
    const Size& win = engine.getWinSize();
    renderScene(scene, static_cast<int>(win.width), static_cast<int>(win.height));
    return saveFrame(path);
}

bool Renderer::saveFrame(const std::string& path) const { return pixels::savePng(_state->frame, path, true); }

// --- targets ---

void Renderer::beginTarget(Texture* texture) {
    State& s = *_state;
    State::Target t;
    if (s.plan.measuring()) {
        // Nothing is drawn while measuring; the target only keeps begin and end paired.
        t.width = texture ? texture->getPixelsWide() : 1;
        t.height = texture ? texture->getPixelsHigh() : 1;
        t.clip = {0, 0, t.width, t.height};
        t.texture = texture;
        if (texture) texture->retain();
        s.targets.push_back(t);
        return;
    }
    if (texture != nullptr && texture->backend() != nullptr && texture->backend()->surface != nullptr) {
        t.surface = frameSurface(texture->backend()->surface);
        t.texture = texture;
        texture->retain();
    } else {
        // Nothing to draw into: a 1 x 1 scratch keeps begin and end paired.
        t.surface = frameSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
    }
    t.cr = cairo_create(t.surface.s);
    t.width = t.surface.box.width();
    t.height = t.surface.box.height();
    t.clip = {0, 0, t.width, t.height};
    s.targets.push_back(t);
}

void Renderer::endTarget() {
    State& s = *_state;
    State::Target* t = s.current();
    if (t == nullptr || t->group || t->frame) return;
    Texture* texture = t->texture;
    cairo_surface_t* scratch = texture ? nullptr : t->surface.s;
    s.popTarget();
    if (scratch) cairo_surface_destroy(scratch);
    if (texture) texture->release();
}

int Renderer::targetWidth() const {
    auto* t = _state->current();
    return t ? t->width : 0;
}
int Renderer::targetHeight() const {
    auto* t = _state->current();
    return t ? t->height : 0;
}

// --- primitives other than pictures (QuadPath.cpp) ---

void Renderer::drawPolygon(const std::vector<Vec2>& points, const Color4F& fill, float borderWidth,
                           const Color4F& border, const DrawContext& ctx) {
    State::Target* t = _state->current();
    if (t == nullptr || points.size() < 2 || !std::isfinite(borderWidth)) return;
    for (const Vec2& p : points)
        if (!finite(p)) return;
    cairo_matrix_t m = render::deviceMatrix(ctx.world, t->height);
    if (!render::usable(m)) return;
    if (!_state->admit(t->clip, &kPathOp, false)) return;
    cairo_t* cr = t->cr;
    cairo_set_matrix(cr, &m);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_new_path(cr);
    cairo_move_to(cr, points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
    cairo_close_path(cr);
    if (fill.a > 0.f && points.size() >= 3) {
        setColor(cr, fill, ctx);
        cairo_fill_preserve(cr);
    }
    if (borderWidth > 0.f && border.a > 0.f) {
        setColor(cr, border, ctx);
        cairo_set_line_width(cr, borderWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        cairo_stroke_preserve(cr);
    }
    cairo_new_path(cr);
}

void Renderer::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color,
                           const DrawContext& ctx) {
    State::Target* t = _state->current();
    if (t == nullptr || !(radius > 0.f) || !std::isfinite(radius) || color.a <= 0.f || !finite(from) || !finite(to))
        return;
    cairo_matrix_t m = render::deviceMatrix(ctx.world, t->height);
    if (!render::usable(m)) return;
    if (!_state->admit(t->clip, &kPathOp, false)) return;
    cairo_t* cr = t->cr;
    cairo_set_matrix(cr, &m);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    setColor(cr, color, ctx);
    cairo_new_path(cr);
    cairo_set_line_width(cr, radius * 2.0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, from.x, from.y);
    cairo_line_to(cr, to.x, to.y);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void Renderer::drawDot(const Vec2& centre, float radius, const Color4F& color, const DrawContext& ctx) {
    State::Target* t = _state->current();
    if (t == nullptr || !(radius > 0.f) || !std::isfinite(radius) || color.a <= 0.f || !finite(centre)) return;
    cairo_matrix_t m = render::deviceMatrix(ctx.world, t->height);
    if (!render::usable(m)) return;
    if (!_state->admit(t->clip, &kPathOp, false)) return;
    cairo_t* cr = t->cr;
    cairo_set_matrix(cr, &m);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    setColor(cr, color, ctx);
    cairo_new_path(cr);
    cairo_arc(cr, centre.x, centre.y, radius, 0, 2 * M_PI);
    cairo_fill(cr);
}

void Renderer::drawTriangleStrip(const std::vector<Vec2>& v, const std::vector<Color4F>& colors,
                                 const std::vector<Vec2>& texCoords, const Texture* texture, const BlendFunc& blend,
                                 const DrawContext& ctx) {
    State::Target* t = _state->current();
    if (t == nullptr || v.size() < 3 || colors.size() < v.size()) return;
    for (const Vec2& p : v)
        if (!finite(p)) return;
    cairo_matrix_t m = render::deviceMatrix(ctx.world, t->height);
    if (!render::usable(m)) return;
    if (!_state->admit(t->clip, &kStripOp, false)) return;
    cairo_t* cr = t->cr;
    cairo_set_matrix(cr, &m);
    cairo_set_operator(cr, render::operatorFor(blend));
    bool textured = texture != nullptr && texture->backend() != nullptr && texture->backend()->surface != nullptr &&
                    texCoords.size() >= v.size();

    if (!textured) {
        // One mesh of triangle patches with the colours at their corners.
        cairo_pattern_t* mesh = cairo_pattern_create_mesh();
        for (size_t i = 0; i + 2 < v.size(); ++i) {
            cairo_mesh_pattern_begin_patch(mesh);
            cairo_mesh_pattern_move_to(mesh, v[i].x, v[i].y);
            cairo_mesh_pattern_line_to(mesh, v[i + 1].x, v[i + 1].y);
            cairo_mesh_pattern_line_to(mesh, v[i + 2].x, v[i + 2].y);
            for (unsigned k = 0; k < 3; ++k) {
                const Color4F& c = colors[i + k];
                cairo_mesh_pattern_set_corner_color_rgba(mesh, k, c.r * ctx.color.r / 255.0, c.g * ctx.color.g / 255.0,
                                                         c.b * ctx.color.b / 255.0, c.a * ctx.opacity);
            }
            cairo_mesh_pattern_end_patch(mesh);
        }
        cairo_set_source(cr, mesh);
        cairo_new_path(cr);
        for (size_t i = 0; i + 2 < v.size(); ++i) {
            cairo_move_to(cr, v[i].x, v[i].y);
            cairo_line_to(cr, v[i + 1].x, v[i + 1].y);
            cairo_line_to(cr, v[i + 2].x, v[i + 2].y);
            cairo_close_path(cr);
        }
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_fill(cr);
        cairo_pattern_destroy(mesh);
        return;
    }

    // Textured: each triangle maps its texture triangle affinely; colour and alpha are the
    // triangle's mean.
    Texture::Backend* b = texture->backend();
    double tw = b->width(), th = b->height();
    for (size_t i = 0; i + 2 < v.size(); ++i) {
        // Texture pixels -> node space from the three corner pairs.
        double u0 = texCoords[i].x * tw, w0 = texCoords[i].y * th;
        double u1 = texCoords[i + 1].x * tw, w1 = texCoords[i + 1].y * th;
        double u2 = texCoords[i + 2].x * tw, w2 = texCoords[i + 2].y * th;
        cairo_matrix_t tex;  // node -> texture: pattern matrix
        double du1 = u1 - u0, dw1 = w1 - w0, du2 = u2 - u0, dw2 = w2 - w0;
        double dx1 = v[i + 1].x - v[i].x, dy1 = v[i + 1].y - v[i].y, dx2 = v[i + 2].x - v[i].x,
               dy2 = v[i + 2].y - v[i].y;
        double det = dx1 * dy2 - dx2 * dy1;
        if (std::fabs(det) < 1e-9) continue;
        // Solve [du; dw] = M [dx; dy] for the two edges.
        tex.xx = (du1 * dy2 - du2 * dy1) / det;
        tex.xy = (du2 * dx1 - du1 * dx2) / det;
        tex.yx = (dw1 * dy2 - dw2 * dy1) / det;
        tex.yy = (dw2 * dx1 - dw1 * dx2) / det;
        tex.x0 = u0 - tex.xx * v[i].x - tex.xy * v[i].y;
        tex.y0 = w0 - tex.yx * v[i].x - tex.yy * v[i].y;
        if (!render::usable(tex)) continue;
        Color4F c0 = colors[i], c1 = colors[i + 1], c2 = colors[i + 2];
        float a = (c0.a + c1.a + c2.a) / 3.f * ctx.opacity;
        if (a <= 0.5f / 255.f) continue;
        Color3B tint{render::toByte((c0.r + c1.r + c2.r) / 3.f * ctx.color.r / 255.f),
                     render::toByte((c0.g + c1.g + c2.g) / 3.f * ctx.color.g / 255.f),
                     render::toByte((c0.b + c1.b + c2.b) / 3.f * ctx.color.b / 255.f)};
        cairo_pattern_t* p = b->patternFor(tint);
        cairo_pattern_set_matrix(p, &tex);
        cairo_pattern_set_filter(p, CAIRO_FILTER_BILINEAR);
        cairo_set_source(cr, p);
        cairo_new_path(cr);
        cairo_move_to(cr, v[i].x, v[i].y);
        cairo_line_to(cr, v[i + 1].x, v[i + 1].y);
        cairo_line_to(cr, v[i + 2].x, v[i + 2].y);
        cairo_close_path(cr);
        cairo_save(cr);
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, a);
        cairo_restore(cr);
        cairo_matrix_t identity;
        cairo_matrix_init_identity(&identity);
        cairo_pattern_set_matrix(p, &identity);
    }
    cairo_set_source_rgba(cr, 0, 0, 0, 0);  // let go of the pattern
}

void Renderer::pushClipRect(const Rect& rect, const DrawContext& ctx) {
    State::Target* t = _state->current();
    if (t == nullptr) return;
    // Drawing follows: a group waiting for its first drawing gets its surface now, so that its
    // context holds the clip.
    if (t->lazy) _state->materialize(*t, Box{}, false);
    // While measuring there is no context: only the clip box is kept.
    cairo_t* cr = t->cr;
    t->clipStack.emplace_back(t->clip, t->clipIsBox);
    cairo_matrix_t m = render::deviceMatrix(ctx.world, t->height);
    if (cr) {
        cairo_save(cr);
        cairo_new_path(cr);
        cairo_identity_matrix(cr);
    }
    if (!render::usable(m) || !(rect.size.width > 0.f) || !(rect.size.height > 0.f)) {
        // Nothing gets through a degenerate clip.
        if (cr) {
            cairo_rectangle(cr, 0, 0, 0, 0);
            cairo_clip(cr);
        }
        t->clip = {0, 0, 0, 0};
        return;
    }
    if (m.xy == 0.0 && m.yx == 0.0) {
        // Upright: clip to whole pixels, the same for both drawing paths.
        double x0 = rect.origin.x, y0 = rect.origin.y, x1 = rect.getMaxX(), y1 = rect.getMaxY();
        cairo_matrix_transform_point(&m, &x0, &y0);
        cairo_matrix_transform_point(&m, &x1, &y1);
        auto px = [](double v) { return static_cast<int>(std::lround(std::max(-1e8, std::min(1e8, v)))); };
        Box b{px(std::min(x0, x1)), px(std::min(y0, y1)), px(std::max(x0, x1)), px(std::max(y0, y1))};
        t->clip = t->clip.intersect(b);
        if (t->clip.empty()) t->clip = {0, 0, 0, 0};
        if (cr) {
            cairo_rectangle(cr, t->clip.x0, t->clip.y0, t->clip.x1 - t->clip.x0, t->clip.y1 - t->clip.y0);
            cairo_clip(cr);
        }
        return;
    }
    if (cr) {
        cairo_set_matrix(cr, &m);
        cairo_rectangle(cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
        cairo_clip(cr);
    }
    t->clip = t->clip.intersect(render::deviceBox(m, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height));
    t->clipIsBox = false;
}

void Renderer::popClip() {
    State::Target* t = _state->current();
    if (t == nullptr || t->clipStack.empty()) return;
    if (t->cr) cairo_restore(t->cr);
    t->clip = t->clipStack.back().first;
    t->clipIsBox = t->clipStack.back().second;
    t->clipStack.pop_back();
}

// --- groups ---

void Renderer::pushGroup() {
    State::Target* parent = _state->current();
    const int w = parent ? parent->width : 1, h = parent ? parent->height : 1;
    _state->openGroup(w, h, Box{0, 0, w, h});
}

void Renderer::pushGroup(const Rect& bounds) {
    State::Target* parent = _state->current();
    const int w = parent ? parent->width : 1, h = parent ? parent->height : 1;
    Box box = parent ? parent->clip : Box{0, 0, 1, 1};
    const cairo_matrix_t flip = render::deviceMatrix(AffineTransform(), h);
    box = box.intersect(render::deviceBox(flip, bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height))
              .intersect(Box{0, 0, w, h});
    if (box.empty()) box = {0, 0, 0, 0};
    _state->openGroup(w, h, box);
}

Renderer::LayerPtr Renderer::popGroup() {
    State& s = *_state;
    State::Target* t = s.current();
    if (t == nullptr || !t->group) return LayerPtr();
    LayerPtr layer(new Layer());
    if (t->lazy && t->alias.copy) {
        // The copy is the layer.
        layer->surface = copyView(t->alias.copy, t->alias.box);
        layer->pooled = false;
    } else {
        s.materialize(*t, Box{}, false);  // nothing drawn: cleared
        layer->surface = t->surface;
    }
    layer->box = t->clip;
    layer->owner = &s;
    layer->serial = t->serial;
    s.popTarget();
    return layer;
}

void Renderer::drawLayer(const Layer& layer, float opacity, const BlendFunc& blend) {
    State::Target* t = _state->current();
    if (t == nullptr || layer.box.empty() || !(opacity > 0.5f / 255.f)) return;
    const bool draw = _state->admit(layer.box.intersect(t->clip), &kLayerOp, false);
    _state->compositing(layer);
    if (!draw || !layer.surface) return;
    cairo_t* cr = t->cr;
    cairo_identity_matrix(cr);
    cairo_set_operator(cr, render::operatorFor(blend));
    // The layer's device offset puts its pixels where they belong.
    cairo_set_source_surface(cr, layer.surface.s, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    const Box& b = layer.box;
    cairo_rectangle(cr, b.x0, b.y0, b.width(), b.height());
    render::fillWithAlpha(cr, opacity);
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
}

void Renderer::drawLayerMasked(const Layer& content, Layer& mask, float alphaThreshold, bool inverted) {
    State::Target* t = _state->current();
    if (t == nullptr) return;
    // Layers are in the target's coordinates.
    Box region = content.box.intersect(Box{0, 0, t->width, t->height});
    if (!inverted) region = region.intersect(mask.box);
    if (region.empty()) return;
    const bool draw = _state->admit(region.intersect(t->clip), &kLayerOp, false);
    _state->compositing(content);
    _state->compositing(mask);
    if (!draw || !content.surface || !mask.surface) return;
    // What a layer holds: its box, within its pixels.
    const Box maskBox = mask.box.intersect(mask.surface.box);
    region = region.intersect(content.surface.box);
    if (region.empty()) return;

    const bool test = alphaThreshold < 1.f;
    const uint32_t limit = static_cast<uint32_t>(std::max(0.f, alphaThreshold) * 255.f);
    if (_state->shortcuts) {
        // In one pass, spread over the workers.
        cairo_surface_flush(mask.surface.s);
        cairo_surface_flush(content.surface.s);
        cairo_surface_flush(t->surface.s);
        const int box[4] = {maskBox.x0, maskBox.y0, maskBox.x1, maskBox.y1};
        composite::maskedOver(render::rowsOfSurface(content.surface), render::rowsOfSurface(mask.surface),
                              render::rowsOf(*t), region.x0, region.y0, region.x1, region.y1, box, test, limit,
                              inverted);
        cairo_surface_mark_dirty_rectangle(t->surface.s, region.x0, region.y0, region.width(), region.height());
        return;
    }
    // Turn the mask's alpha into coverage over the region, in place: the mask's pixels hold the
    // whole region (an inverted mask is a group of the whole target).
    const Box rewrite = region.intersect(mask.surface.box);
    const composite::Rows rows = render::rowsOfSurface(mask.surface);
    cairo_surface_flush(mask.surface.s);
    for (int y = rewrite.y0; y < rewrite.y1; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(rows.data + static_cast<size_t>(y - rows.y0) * static_cast<size_t>(rows.stride));
        const bool rowInMask = y >= maskBox.y0 && y < maskBox.y1;
        for (int x = rewrite.x0; x < rewrite.x1; ++x) {
            uint32_t& px = row[x - rows.x0];
            uint32_t a = (rowInMask && x >= maskBox.x0 && x < maskBox.x1) ? px >> 24 : 0;
            if (test) a = a > limit ? 255 : 0;
            if (inverted) a = 255 - a;
            px = a << 24;
        }
    }
    cairo_surface_mark_dirty(mask.surface.s);

    cairo_t* cr = t->cr;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, region.x0, region.y0, region.width(), region.height());
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_surface(cr, content.surface.s, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_mask_surface(cr, mask.surface.s, 0, 0);
    cairo_restore(cr);
}

void Renderer::drawLayerTiles(const Layer& layer, const Rect& gridRect, const TileGrid& grid) {
    State::Target* t = _state->current();
    if (t == nullptr || grid.cols <= 0 || grid.rows <= 0 ||
        grid.scale.size() < static_cast<size_t>(grid.cols * grid.rows))
        return;
    bool draw = _state->admit(t->clip, &kLayerOp, false);
    _state->compositing(layer);
    if (!draw || !layer.surface) return;
    // Tiles drawn smaller sample a little past their edges, so past the layer's box too: what
    // they read there is transparent, as past the edge of any surface.
    const Box box = layer.box.intersect(layer.surface.box);
    if (box.empty()) return;
    cairo_surface_t* view = boxView(layer.surface, box);
    if (view == nullptr) return;
    // What lies outside the grid is drawn as it is.
    cairo_t* cr = t->cr;
    double gx = gridRect.origin.x, gyTop = t->height - gridRect.getMaxY();
    double tw = gridRect.size.width / grid.cols, th = gridRect.size.height / grid.rows;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(cr, 0, 0, t->width, t->height);
    cairo_rectangle(cr, gx, gyTop, gridRect.size.width, gridRect.size.height);
    cairo_clip(cr);
    cairo_set_source_surface(cr, view, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);

    cairo_pattern_t* p = cairo_pattern_create_for_surface(view);
    for (int row = 0; row < grid.rows; ++row) {
        for (int col = 0; col < grid.cols; ++col) {
            double s = grid.at(col, row);
            if (!(s > 1e-3)) continue;
            // Row 0 is at the bottom of the grid: in device space it is the last band.
            double x0 = gx + col * tw, y0 = gyTop + (grid.rows - 1 - row) * th;
            double cx = x0 + tw / 2, cy = y0 + th / 2;
            cairo_matrix_t m;
            cairo_matrix_init_translate(&m, cx, cy);
            cairo_matrix_scale(&m, s, s);
            cairo_matrix_translate(&m, -cx, -cy);
            cairo_set_matrix(cr, &m);
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
            cairo_pattern_set_filter(p, std::fabs(s - 1.0) < 1e-6 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
            cairo_set_source(cr, p);
            cairo_rectangle(cr, x0, y0, tw, th);
            cairo_fill(cr);
        }
    }
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
    cairo_pattern_destroy(p);
    cairo_surface_destroy(view);
}

}  // namespace eng
