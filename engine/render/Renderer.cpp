#include "engine/render/Renderer.h"

#include <cairo.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/WorkerPool.h"
#include "engine/render/AffineBlit.h"
#include "engine/render/Composite.h"
#include "engine/render/Image.h"
#include "engine/render/PixelMemory.h"
#include "engine/render/ScaleJob.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureBackend.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TileGrid.h"

// How drawing works here.
//
// Targets: the frame, a texture (render targets) or an offscreen layer (groups) form a stack;
// primitives draw into the top one. Layer surfaces are pooled.
//
// Two paths for textured quads: upright and turned quads inside a box clip go through pixman
// (or, for turned and tinted-over ones, the blit in AffineBlit.cpp), which is much faster than
// cairo's general path; anything else (turned clips, odd blend modes) through cairo. A large
// upright quad drawn scaled the same way twice in a row keeps a scaled copy of the part of it
// that lies on the target, so a still background costs a plain copy; copies together keep
// within a memory budget, first come first served in drawing order (backgrounds first), and
// those made ahead for covered quads give way to quads that show. A large upright picture of
// one colour (a dimming sheet) is a solid fill and needs no copy. Large composites, fills,
// clears and clipped composites are spread in bands of rows over the worker threads
// (Composite.h).
//
// Skipping covered drawing: a frame is visited twice. The first pass draws nothing; each
// primitive that would draw into the frame records an op, the pixel box it may change and
// whether it paints that whole box opaque (an upright, untinted, unfaded opaque picture drawn
// over, inside a box clip). An op that a later opaque op covers whole is then skipped in the
// second pass, and so is the frame's clear when opaque ops cover the frame: the pixels they
// would have changed are all replaced anyway. The second pass checks that it draws the same
// ops; if not, the frame is drawn again in full. A layer (group) whose composite onto the
// frame is skipped is not drawn into either; drawing into textures is never skipped.

namespace eng {

namespace {

// Device pixel box, x1 and y1 exclusive.
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    Box intersect(const Box& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
};

const cairo_user_data_key_t kTouchedRowsKey{};

// Node space to device space (y down, origin top-left of a target `height` pixels high).
cairo_matrix_t deviceMatrix(const AffineTransform& t, int height) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, -t.b, t.c, -t.d, t.tx, height - t.ty);
    return m;
}

bool usable(const cairo_matrix_t& m) {
    double det = m.xx * m.yy - m.yx * m.xy;
    return std::isfinite(det) && std::fabs(det) > 1e-10 && std::isfinite(m.x0) && std::isfinite(m.y0);
}

// The device box covering a user-space rectangle.
Box deviceBox(const cairo_matrix_t& m, double x, double y, double w, double h) {
    double xs[4], ys[4];
    const double px[4] = {x, x + w, x, x + w}, py[4] = {y, y, y + h, y + h};
    for (int i = 0; i < 4; ++i) {
        xs[i] = px[i];
        ys[i] = py[i];
        cairo_matrix_transform_point(&m, &xs[i], &ys[i]);
    }
    double x0 = std::min({xs[0], xs[1], xs[2], xs[3]}), x1 = std::max({xs[0], xs[1], xs[2], xs[3]});
    double y0 = std::min({ys[0], ys[1], ys[2], ys[3]}), y1 = std::max({ys[0], ys[1], ys[2], ys[3]});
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

bool finite(const Vec2& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// What an op is, for primitives that draw no texture.
const char kPathOp = 0, kStripOp = 0, kLayerOp = 0;

uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::max(0.f, std::min(1.f, v)) * 255.f)); }

// Picks the cheapest filter that still looks right for the transform.
cairo_filter_t filterFor(const cairo_matrix_t& m) {
    bool axisAligned = m.yx == 0.0 && m.xy == 0.0;
    if (axisAligned && std::fabs(std::fabs(m.xx) - 1.0) < 1e-6 && std::fabs(std::fabs(m.yy) - 1.0) < 1e-6 &&
        std::fabs(m.x0 - std::round(m.x0)) < 1e-3 && std::fabs(m.y0 - std::round(m.y0)) < 1e-3)
        return CAIRO_FILTER_NEAREST;
    double sx = std::hypot(m.xx, m.yx), sy = std::hypot(m.xy, m.yy);
    // Strong reduction: a box filter keeps detail from aliasing.
    if (sx < 0.5 || sy < 0.5) return CAIRO_FILTER_GOOD;
    return CAIRO_FILTER_BILINEAR;
}

// The quad path uses pixman directly for the blend modes it has.
bool pixmanOperator(const BlendFunc& blend, pixman_op_t* op) {
    switch (operatorFor(blend)) {
    case CAIRO_OPERATOR_OVER: *op = PIXMAN_OP_OVER; return true;
    case CAIRO_OPERATOR_ADD: *op = PIXMAN_OP_ADD; return true;
    case CAIRO_OPERATOR_DEST_OUT: *op = PIXMAN_OP_OUT_REVERSE; return true;
    case CAIRO_OPERATOR_MULTIPLY: *op = PIXMAN_OP_MULTIPLY; return true;
    case CAIRO_OPERATOR_SCREEN: *op = PIXMAN_OP_SCREEN; return true;
    default: return false;  // SOURCE would clear the box around a turned quad
    }
}

uint16_t to16(float v) { return static_cast<uint16_t>(std::lround(std::max(0.f, std::min(1.f, v)) * 65535.f)); }

composite::Rows rowsOf(cairo_surface_t* s) {
    return {cairo_image_surface_get_data(s), cairo_image_surface_get_stride(s), cairo_image_surface_get_width(s),
            cairo_image_surface_get_height(s)};
}

void clearBox(cairo_surface_t* s, const Box& b) {
    if (b.empty()) return;
    cairo_surface_flush(s);
    composite::clear(rowsOf(s), b.x0, b.y0, b.x1, b.y1);
    cairo_surface_mark_dirty(s);
}

}  // namespace

constexpr size_t kNone = static_cast<size_t>(-1);

struct Renderer::Layer {
    cairo_surface_t* surface = nullptr;  // null when nothing was drawn into it (measuring, covered)
    Box box;
    Renderer::State* owner = nullptr;
    size_t serial = kNone;  // of a group opened on the frame, in the order of opening
};

struct Renderer::State {
    struct Target {
        cairo_surface_t* surface = nullptr;  // not owned; null while measuring
        cairo_t* cr = nullptr;
        int width = 0, height = 0;
        Box clip;
        bool clipIsBox = true;  // the clip is exactly `clip` (no turned rectangles)
        std::vector<std::pair<Box, bool>> clipStack;
        Texture* texture = nullptr;  // drawing into a texture
        bool group = false;
        bool frame = false;  // the frame itself
        // A group whose composite onto the frame is covered, or one inside such a group:
        // nothing is drawn into it (it has no surface).
        bool covered = false;
        size_t serial = kNone;  // a group opened on the frame: see groupOps
        // A group's box still to be cleared: done before the first drawing into it, unless that
        // paints the whole box opaque.
        bool clearPending = false;
        Box groupBox;
    };

    cairo_surface_t* frame = nullptr;
    cairo_t* frameCr = nullptr;
    std::vector<Target> targets;
    // Free layer surfaces, each with the frame it was last given back in.
    std::vector<std::pair<cairo_surface_t*, uint64_t>> pool;
    uint64_t frames = 0;
    // Textures drawn in a frame (into it or its layers) as large scaled quads, which keep a
    // scaled copy: those of this frame and of the one before (retained).
    std::vector<Texture*> copiesUsed, copiesBefore;

    // Skipping covered drawing (see the notes at the top). One op is one primitive drawn
    // straight into the frame; `what` tells the two passes' ops apart.
    struct Op {
        Box box;            // every pixel the op may change
        const void* what;   // the texture drawn, or the kind of primitive
        bool opaque;        // it paints every pixel of `box` with opaque colour
    };
    bool shortcuts = true;  // skipping covered drawing, scaled copies
    bool inFrame = false;   // drawing a frame (renderScene), into it or into its layers
    bool measuring = false;  // first pass: ops are recorded, nothing is drawn
    bool replaying = false;  // second pass: ops are matched with the first pass's
    bool diverged = false;   // the second pass drew other ops than the first
    std::vector<Op> ops;
    std::vector<char> covered;
    // Groups opened on the frame are numbered in order; the first pass notes for each the op
    // that composites it, so that the second pass leaves a group whose composite is covered
    // undrawn as well.
    std::vector<size_t> groupOps;
    size_t groupsOpened = 0;
    size_t nextOp = 0;
    size_t skipped = 0;  // in the last frame
    size_t layersSkipped = 0;
    bool clearSkipped = false;

    // A frame is done: layers and scaled copies it did not use are let go, so that what a
    // scene no longer shows costs no memory.
    void endFrame() {
        for (auto it = pool.begin(); it != pool.end();) {
            if (it->second != frames) {
                cairo_surface_destroy(it->first);
                it = pool.erase(it);
            } else {
                ++it;
            }
        }
        for (Texture* t : copiesBefore) {
            if (std::find(copiesUsed.begin(), copiesUsed.end(), t) == copiesUsed.end()) t->backend()->scaled.drop();
            t->release();
        }
        copiesBefore.swap(copiesUsed);
        copiesUsed.clear();
        ++frames;
        pixels::tick();
    }
    // Each texture holding a scaled copy from this frame or the one before, once.
    template <typename Fn>
    void forEachCopy(Fn fn) const {
        for (Texture* t : copiesUsed) fn(t, t->backend()->scaled);
        for (Texture* t : copiesBefore)
            if (std::find(copiesUsed.begin(), copiesUsed.end(), t) == copiesUsed.end()) fn(t, t->backend()->scaled);
    }
    // Scaled copies being made ahead (see prepareCopy), and how much memory they may take.
    size_t aheadBytes() const {
        size_t bytes = 0;
        forEachCopy([&](Texture*, const Texture::Backend::ScaledCopy& c) {
            if (c.ahead) bytes += c.bytes();
        });
        return bytes;
    }
    // Scaled copies take at most this much memory together (made ahead or not); quads beyond
    // it are drawn straight until there is room. Backgrounds, drawn first, get theirs first.
    size_t copyBudget = kDefaultCopyBudget;
    size_t copyRoom() const {
        size_t bytes = 0;
        forEachCopy([&](Texture*, const Texture::Backend::ScaledCopy& c) {
            if (c.image || c.ahead) bytes += c.bytes();
        });
        return bytes < copyBudget ? copyBudget - bytes : 0;
    }
    // Room for a copy of `bytes` for a quad drawn where it shows: copies made ahead for covered
    // quads give way to it as far as needed (and none is made again for those until they
    // show). False when even that leaves too little.
    bool makeRoom(size_t bytes, const Texture* shown) {
        size_t room = copyRoom();
        if (bytes <= room) return true;
        std::vector<Texture*> ahead;
        size_t freed = 0;
        forEachCopy([&](Texture* t, const Texture::Backend::ScaledCopy& c) {
            if (t == shown || !c.ahead) return;
            ahead.push_back(t);
            freed += c.bytes();
        });
        if (bytes > room + freed) return false;
        for (Texture* t : ahead) {
            Texture::Backend::ScaledCopy& c = t->backend()->scaled;
            room += c.bytes();
            c.ahead->cancel();
            c.ahead.reset();
            c.givenUp = true;
            if (bytes <= room) break;
        }
        return true;
    }
    size_t aheadBudget() const {
        constexpr size_t kFrames = 1;
        return frame ? kFrames * static_cast<size_t>(cairo_image_surface_get_stride(frame)) *
                           static_cast<size_t>(cairo_image_surface_get_height(frame))
                     : 0;
    }
    void drewScaled(Texture* t) {
        if (std::find(copiesUsed.begin(), copiesUsed.end(), t) != copiesUsed.end()) return;
        t->retain();
        copiesUsed.push_back(t);
    }

    // Called by each primitive with what it is about to draw; false when it must not draw.
    bool admit(const Box& box, const void* what, bool opaque) {
        Target& t = targets.back();
        if (!t.frame) {
            if (measuring || t.covered) return false;
            if (t.clearPending) {
                t.clearPending = false;
                const Box& g = t.groupBox;
                if (!(shortcuts && opaque && box.x0 <= g.x0 && box.y0 <= g.y0 && box.x1 >= g.x1 && box.y1 >= g.y1))
                    clearBox(t.surface, g);
            }
            return true;
        }
        if (measuring) {
            ops.push_back({box, what, opaque});
            return false;
        }
        if (!replaying || diverged) return true;
        size_t i = nextOp++;
        if (i >= ops.size() || ops[i].what != what || !sameBox(ops[i].box, box)) {
            diverged = true;
            return true;
        }
        return !covered[i];
    }
    // After admitting the op that composites `layer` onto the frame.
    void compositing(const Layer& layer) {
        if (measuring && targets.back().frame && layer.serial < groupOps.size()) groupOps[layer.serial] = ops.size() - 1;
    }
    static bool sameBox(const Box& a, const Box& b) {
        return (a.empty() && b.empty()) || (a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1);
    }
    // Marks the ops that a later opaque op covers whole; true when opaque ops cover the whole
    // frame, so that clearing it is no use either.
    bool findCovered(int width, int height) {
        covered.assign(ops.size(), 0);
        std::vector<Box> cover;  // opaque boxes drawn later than the op looked at
        auto inside = [](const Box& in, const Box& out) {
            return in.x0 >= out.x0 && in.y0 >= out.y0 && in.x1 <= out.x1 && in.y1 <= out.y1;
        };
        constexpr size_t kMaxCover = 16;
        for (size_t i = ops.size(); i-- > 0;) {
            const Op& op = ops[i];
            if (op.box.empty()) continue;
            for (const Box& c : cover)
                if (inside(op.box, c)) {
                    covered[i] = 1;
                    break;
                }
            if (covered[i] || !op.opaque) continue;
            cover.erase(std::remove_if(cover.begin(), cover.end(), [&](const Box& c) { return inside(c, op.box); }),
                        cover.end());
            if (cover.size() < kMaxCover) cover.push_back(op.box);
        }
        const Box whole{0, 0, width, height};
        for (const Box& c : cover)
            if (inside(whole, c)) return true;
        return false;
    }

    ~State() {
        while (!targets.empty()) popTarget();
        for (auto& entry : pool) cairo_surface_destroy(entry.first);
        for (Texture* t : copiesUsed) t->release();
        for (Texture* t : copiesBefore) t->release();
        if (frameCr) cairo_destroy(frameCr);
        if (frame) cairo_surface_destroy(frame);
    }

    Target* current() { return targets.empty() ? nullptr : &targets.back(); }

    void popTarget() {
        Target& t = targets.back();
        if (t.cr != nullptr) {
            while (!t.clipStack.empty()) {
                cairo_restore(t.cr);
                t.clipStack.pop_back();
            }
            if (t.cr != frameCr) cairo_destroy(t.cr);
        }
        if (t.surface) cairo_surface_flush(t.surface);
        if (t.texture && t.surface) t.texture->backend()->touch();
        targets.pop_back();
    }

    // A pooled surface of the size, else a new one (all transparent: `fresh`). For a group
    // drawn in `box`, the pooled one whose touched rows fit the box best.
    cairo_surface_t* takeSurface(int w, int h, bool* fresh = nullptr, const Box* box = nullptr) {
        size_t best = pool.size();
        int bestCost = 0;
        for (size_t i = 0; i < pool.size(); ++i) {
            cairo_surface_t* s = pool[i].first;
            if (cairo_image_surface_get_width(s) != w || cairo_image_surface_get_height(s) != h) continue;
            int cost = 0;
            if (box != nullptr) {
                TouchedRows r = touchedRows(s);
                Box b = box->empty() ? Box{0, 0, 0, 0} : *box;
                int inside = std::max(0, std::min(r.y1, b.y1) - std::max(r.y0, b.y0));
                cost = (r.y1 - r.y0 - inside) + (b.y1 - b.y0 - inside);
            }
            if (best == pool.size() || cost < bestCost) {
                best = i;
                bestCost = cost;
            }
            if (cost == 0) break;
        }
        if (best < pool.size()) {
            cairo_surface_t* s = pool[best].first;
            pool.erase(pool.begin() + static_cast<long>(best));
            if (fresh) *fresh = false;
            return s;
        }
        if (fresh) *fresh = true;
        cairo_surface_t* s = pixels::newSurface(w, h);
        if (s != nullptr) {
            // A new block may be a spare, zeroed by hand: all of it touched.
            auto* rows = new TouchedRows{0, h, 0, 0, frames};
            if (cairo_surface_set_user_data(s, &kTouchedRowsKey, rows, [](void* p) { delete static_cast<TouchedRows*>(p); }) !=
                CAIRO_STATUS_SUCCESS)
                delete rows;
        }
        return s ? s : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);  // an error surface at worst
    }

    // Rows of a layer surface that may hold touched pages (all of them when not recorded),
    // and the rows of the boxes it was drawn in since `since` (frames).
    struct TouchedRows {
        int y0 = 0, y1 = 0;
        int used0 = 0, used1 = 0;
        uint64_t since = 0;
    };
    static TouchedRows touchedRows(cairo_surface_t* s) {
        const auto* r = static_cast<const TouchedRows*>(cairo_surface_get_user_data(s, &kTouchedRowsKey));
        return r ? *r : TouchedRows{0, cairo_image_surface_get_height(s)};
    }
    // A group surface about to be drawn in `box`. Once a second, the rows it touched outside
    // every box it was drawn in over the last second are handed back to the system (what lies
    // outside a group's box is never read), so that a layer once used for the whole window (the
    // curtain) and then for a small box soon holds only that, and layers that take turns
    // between boxes are not touched afresh each frame.
    void keepRows(cairo_surface_t* s, const Box& box) {
        auto* r = static_cast<TouchedRows*>(cairo_surface_get_user_data(s, &kTouchedRowsKey));
        if (r == nullptr) return;
        constexpr uint64_t kFrames = 60;
        if (frames - r->since >= kFrames) {
            unsigned char* data = cairo_image_surface_get_data(s);
            auto stride = static_cast<size_t>(cairo_image_surface_get_stride(s));
            auto discardRows = [&](int y0, int y1) {
                if (data != nullptr && y1 > y0)
                    pixels::discard(data + static_cast<size_t>(y0) * stride, static_cast<size_t>(y1 - y0) * stride);
            };
            if (r->used1 <= r->used0) {
                discardRows(r->y0, r->y1);
                r->y0 = r->y1 = 0;
            } else if (r->y1 > r->y0) {
                discardRows(r->y0, std::min(r->y1, r->used0));
                discardRows(std::max(r->y0, r->used1), r->y1);
                r->y0 = std::max(r->y0, r->used0);
                r->y1 = std::min(r->y1, r->used1);
            }
            r->used0 = r->used1 = 0;
            r->since = frames;
        }
        if (box.empty()) return;
        auto grow = [&](int& y0, int& y1) {
            if (y1 <= y0) {
                y0 = box.y0;
                y1 = box.y1;
            } else {
                y0 = std::min(y0, box.y0);
                y1 = std::max(y1, box.y1);
            }
        };
        grow(r->y0, r->y1);
        grow(r->used0, r->used1);
    }

    // A group target of the given size whose drawing is kept to `box`: only that box is
    // cleared (what lies outside it is never read), not at all on a new surface, and not when
    // the first drawing into it paints the whole box opaque; so a small group in a large window
    // touches no more memory than its box. A group whose composite onto the frame is covered
    // gets no surface.
    void openGroup(int w, int h, const Box& box) {
        const Target* parent = current();
        Target t;
        t.width = w;
        t.height = h;
        t.clip = box;
        t.group = true;
        t.covered = parent != nullptr && parent->covered;
        if (parent != nullptr && parent->frame) {
            t.serial = groupsOpened++;
            if (measuring) {
                groupOps.push_back(kNone);
            } else if (replaying && !diverged && t.serial < groupOps.size()) {
                size_t op = groupOps[t.serial];
                t.covered = op < covered.size() && covered[op];
                layersSkipped += t.covered;
            }
        }
        if (!measuring && !t.covered) {
            bool fresh = false;
            t.surface = takeSurface(w, h, &fresh, &box);
            keepRows(t.surface, box);
            t.clearPending = !fresh;
            t.groupBox = box;
            t.cr = cairo_create(t.surface);
            if (!(box.x0 == 0 && box.y0 == 0 && box.x1 == w && box.y1 == h)) {
                cairo_rectangle(t.cr, box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
                cairo_clip(t.cr);
            }
        }
        targets.push_back(t);
    }

    void giveBack(cairo_surface_t* s) {
        constexpr size_t kMaxPooled = 4;
        if (pool.size() >= kMaxPooled) {
            cairo_surface_destroy(pool.front().first);
            pool.erase(pool.begin());
        }
        pool.emplace_back(s, frames);
    }
};

namespace {

// The whole texels the texture rectangle `tr` reaches, within the texture's `tw` x `th`.
Box texturePart(const Rect& tr, int tw, int th) {
    return {std::max(0, static_cast<int>(std::floor(tr.origin.x))),
            std::max(0, static_cast<int>(std::floor(tr.origin.y))),
            std::min(tw, static_cast<int>(std::ceil(tr.getMaxX()))),
            std::min(th, static_cast<int>(std::ceil(tr.getMaxY())))};
}

// A quad through the renderer's own bilinear blit, tint and alpha included; a large one
// with `spread` in bands of rows over the workers (each pixel is computed on its own).
void drawTurnedQuad(Renderer::State::Target& t, Texture::Backend* b, const Rect& tr, const cairo_matrix_t& m, bool add,
                    const Color4F& tint, float alpha, const Box& box, bool spread) {
    cairo_matrix_t inv = m;
    if (cairo_matrix_invert(&inv) != CAIRO_STATUS_SUCCESS) return;
    int tw = b->width(), th = b->height();
    const Box part = texturePart(tr, tw, th);
    int sx0 = part.x0, sy0 = part.y0, sx1 = part.x1, sy1 = part.y1;
    cairo_surface_flush(b->surface);
    cairo_surface_flush(t.surface);
    blit::Pixels src{reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(b->surface)), tw, th,
                     cairo_image_surface_get_stride(b->surface)};
    blit::Pixels dst{reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(t.surface)), t.width, t.height,
                     cairo_image_surface_get_stride(t.surface)};
    if (src.data == nullptr || dst.data == nullptr) return;
    auto fixed = [](float v) { return static_cast<uint32_t>(std::lround(std::max(0.f, std::min(1.f, v)) * 256.f)); };
    uint32_t mul[4] = {fixed(tint.r * alpha), fixed(tint.g * alpha), fixed(tint.b * alpha), fixed(alpha)};
    const blit::Inverse inverse{inv.xx, inv.xy, inv.x0, inv.yx, inv.yy, inv.y0};
    const blit::Mode mode = add ? blit::Mode::Add : blit::Mode::Over;
    auto rows = [&](int row0, int row1) {
        blit::drawAffine(src, sx0, sy0, sx1, sy1, inverse, dst, box.x0, box.y0 + row0, box.x1, box.y0 + row1, mode, mul);
    };
    constexpr long long kSpreadPixels = 96 * 1024;
    constexpr int kMinRows = 32;
    if (spread && static_cast<long long>(box.x1 - box.x0) * (box.y1 - box.y0) >= kSpreadPixels)
        WorkerPool::getInstance().spreadRows(box.y1 - box.y0, kMinRows, rows);
    else
        rows(0, box.y1 - box.y0);
    cairo_surface_mark_dirty_rectangle(t.surface, box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
}

// The scaled copy of the visible part of a large upright quad drawn the same way as last
// time, made on the second draw in a row; null when the quad does not qualify (yet). A quad
// drawn through a mask (faded or lit) gets its copy at once: scaling through a mask is the
// pixel library's slow path, scaling and then masking two fast ones. `src` is
// the transformed source of the normal path, `quad` the quad's whole-pixel box on the target
// and `box` the part of it that is drawn. The copy holds `box` alone, so where in the quad
// the box lies is part of what it was made for: a quad that moves gets a new copy, never a
// stale one.
// Target pixels to pixels of the part of a picture that starts at (sx0, sy0), from the
// inverse of the quad's device matrix.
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

// Whether a quad's visible part `box` is worth a scaled copy.
size_t copyBytes(const Box& box) {
    return static_cast<size_t>(box.x1 - box.x0) * static_cast<size_t>(box.y1 - box.y0) * 4u;
}

bool wantsCopy(const cairo_matrix_t& m, const Box& box) {
    constexpr long long kMinPixels = 256 * 256;
    int w = box.x1 - box.x0, h = box.y1 - box.y0;
    bool unit = std::fabs(std::fabs(m.xx) - 1.0) < 1e-6 && std::fabs(std::fabs(m.yy) - 1.0) < 1e-6;
    return !unit && w > 0 && h > 0 && static_cast<long long>(w) * h >= kMinPixels;
}

// Whether the backend's scaled copy was made for this draw; if not, it is dropped and set up
// for it.
bool copyFits(Texture::Backend* b, const Color3B& tint, int sx0, int sy0, int sx1, int sy1, const cairo_matrix_t& m,
              const Box& quad, const Box& box) {
    int w = box.x1 - box.x0, h = box.y1 - box.y0;
    Texture::Backend::ScaledCopy& c = b->scaled;
    double fx = m.x0 - std::floor(m.x0), fy = m.y0 - std::floor(m.y0);
    int ox = box.x0 - quad.x0, oy = box.y0 - quad.y0;
    bool same = c.version == b->version && c.tint == tint && c.sx0 == sx0 && c.sy0 == sy0 && c.sx1 == sx1 &&
                c.sy1 == sy1 && c.xx == m.xx && c.yy == m.yy && std::fabs(c.fx - fx) < 1e-9 &&
                std::fabs(c.fy - fy) < 1e-9 && c.quadWidth == quad.x1 - quad.x0 &&
                c.quadHeight == quad.y1 - quad.y0 && c.ox == ox && c.oy == oy && c.width == w && c.height == h;
    // A copy made ahead is only for the very transform it was made for.
    if (same && c.ahead && (c.x0 != m.x0 || c.y0 != m.y0)) same = false;
    if (!same) {
        c.drop();
        c.version = b->version;
        c.tint = tint;
        c.sx0 = sx0;
        c.sy0 = sy0;
        c.sx1 = sx1;
        c.sy1 = sy1;
        c.xx = m.xx;
        c.yy = m.yy;
        c.fx = fx;
        c.fy = fy;
        c.quadWidth = quad.x1 - quad.x0;
        c.quadHeight = quad.y1 - quad.y0;
        c.ox = ox;
        c.oy = oy;
        c.width = w;
        c.height = h;
    }
    return same;
}

// What a scaled copy of the part (sx0, sy0)-(sx1, sy1) of `full` is made from, for a quad
// whose device matrix has the inverse `inv`.
ScaleSource scaleSource(pixman_image_t* full, int sx0, int sy0, int sx1, int sy1, const cairo_matrix_t& inv,
                        const Box& box) {
    ScaleSource source;
    source.bits = pixman_image_get_data(full);
    source.stride = pixman_image_get_stride(full);
    source.format = pixman_image_get_format(full);
    source.sx0 = sx0;
    source.sy0 = sy0;
    source.sx1 = sx1;
    source.sy1 = sy1;
    source.transform = devicePixelsToPart(inv, sx0, sy0);
    source.x0 = box.x0;
    source.y0 = box.y0;
    source.width = box.x1 - box.x0;
    source.height = box.y1 - box.y0;
    return source;
}

pixman_image_t* scaledCopy(Renderer::State& state, Texture* texture, pixman_image_t* full, const Color3B& tint,
                           int sx0, int sy0, int sx1, int sy1, const cairo_matrix_t& m, const cairo_matrix_t& inv,
                           const Box& quad, const Box& box, bool masked) {
    if (!wantsCopy(m, box)) return nullptr;
    Texture::Backend* b = texture->backend();
    copyFits(b, tint, sx0, sy0, sx1, sy1, m, quad, box);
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
        if (!state.makeRoom(copyBytes(box), texture)) return nullptr;  // drawn straight meanwhile
        // Target pixel (box.x0 + i, box.y0 + j) is copy pixel (i, j).
        c.image = makeScaledCopy(scaleSource(full, sx0, sy0, sx1, sy1, inv, box), true);
        if (c.image == nullptr) return nullptr;
    }
    return c.image;
}

bool isUpright(const cairo_matrix_t& m) { return m.xy == 0.0 && m.yx == 0.0; }


// The pixels a quad of the quad path covers on the target: an upright quad covers whole
// pixels (rounded) and pads its edges, so it stays crisp when magnified; a turned one samples
// transparency past its edges, which smooths them.
Box quadBox(const Rect& tr, const cairo_matrix_t& m) {
    if (!isUpright(m)) return deviceBox(m, tr.origin.x, tr.origin.y, tr.size.width, tr.size.height);
    double x0 = tr.origin.x, y0 = tr.origin.y, x1 = tr.getMaxX(), y1 = tr.getMaxY();
    cairo_matrix_transform_point(&m, &x0, &y0);
    cairo_matrix_transform_point(&m, &x1, &y1);
    auto px = [](double v) { return static_cast<int>(std::lround(std::max(-1e8, std::min(1e8, v)))); };
    return {px(std::min(x0, x1)), px(std::min(y0, y1)), px(std::max(x0, x1)), px(std::max(y0, y1))};
}

bool isWhite(const Color4F& tint) {
    return tint.r >= 254.5f / 255.f && tint.g >= 254.5f / 255.f && tint.b >= 254.5f / 255.f;
}

bool isOpaqueAlpha(float alpha) { return alpha >= 254.5f / 255.f; }

// A textured quad straight from the texture's pixels into the target with pixman, over `box`
// (the quad's box on the target, within the clip); pixels of the box outside a turned quad
// sample nothing (transparent).
// A large picture of one colour all over (a dimming sheet) drawn upright, untinted: its box
// gets that colour everywhere, edges included since they are padded, so it is a solid fill,
// with no scaled copy to make or keep. False when the picture is not such a one.
bool drawUniformQuad(Renderer::State& state, Renderer::State::Target& t, Texture::Backend* b, const Color3B& tint,
                     const cairo_matrix_t& m, pixman_op_t op, float alpha, const Box& box) {
    uint32_t pixel = 0;
    if (!state.shortcuts || tint != Color3B::white() || !wantsCopy(m, box) || !b->uniformPixel(&pixel)) return false;
    auto channel = [&](int shift) { return static_cast<uint16_t>(((pixel >> shift) & 0xffu) * 257u); };
    const composite::Source fill = composite::Source::solid({channel(16), channel(8), channel(0), channel(24)});
    const composite::Source fade = composite::Source::solid({0, 0, 0, to16(alpha)});
    cairo_surface_flush(t.surface);
    composite::over(op, fill, isOpaqueAlpha(alpha) ? nullptr : &fade, rowsOf(t.surface), 0, 0, box.x0, box.y0,
                    box.x1 - box.x0, box.y1 - box.y0);
    cairo_surface_mark_dirty_rectangle(t.surface, box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
    return true;
}

void drawQuadFast(Renderer::State& state, Renderer::State::Target& t, Texture* texture, const Rect& tr,
                  const cairo_matrix_t& m, pixman_op_t op, const Color4F& tint, float alpha, const Box& quad,
                  const Box& box) {
    if (box.empty()) return;
    Texture::Backend* b = texture->backend();
    bool upright = isUpright(m);
    bool white = isWhite(tint);
    // Turned quads, and tinted ones drawn over (particles change colour all the time, which
    // would mean a tinted copy of the picture per colour), go through the own blit.
    if ((!upright || (!white && op == PIXMAN_OP_OVER)) && (op == PIXMAN_OP_OVER || op == PIXMAN_OP_ADD)) {
        drawTurnedQuad(t, b, tr, m, op == PIXMAN_OP_ADD, tint, alpha, box, state.shortcuts);
        return;
    }
    // Light adds per channel, so a component mask tints it without a tinted copy.
    bool tintByMask = !white && op == PIXMAN_OP_ADD;
    Color3B copyTint = white || tintByMask ? Color3B::white() : Color3B(toByte(tint.r), toByte(tint.g), toByte(tint.b));
    pixman_image_t* full = b->imageFor(copyTint);
    if (full == nullptr) return;
    if (upright && !tintByMask && drawUniformQuad(state, t, b, copyTint, m, op, alpha, box)) return;

    // A part of the texture is its own image over the same pixels, so sampling stops at its edge.
    int tw = b->width(), th = b->height();
    const Box part = texturePart(tr, tw, th);
    int sx0 = part.x0, sy0 = part.y0, sx1 = part.x1, sy1 = part.y1;
    if (sx1 <= sx0 || sy1 <= sy0) return;
    pixman_image_t* src = full;
    bool sub = sx0 != 0 || sy0 != 0 || sx1 != tw || sy1 != th;
    if (sub) {
        int stride = pixman_image_get_stride(full);
        auto* bits = reinterpret_cast<uint8_t*>(pixman_image_get_data(full)) +
                     static_cast<size_t>(sy0) * static_cast<size_t>(stride) + static_cast<size_t>(sx0) * 4u;
        src = pixman_image_create_bits(pixman_image_get_format(full), sx1 - sx0, sy1 - sy0,
                                       reinterpret_cast<uint32_t*>(bits), stride);
        if (src == nullptr) return;
    }

    cairo_matrix_t inv = m;
    if (cairo_matrix_invert(&inv) != CAIRO_STATUS_SUCCESS) {
        if (sub) pixman_image_unref(src);
        return;
    }
    pixman_transform_t xf = devicePixelsToPart(inv, sx0, sy0);

    // Light tinted by a component mask, or a fade.
    const bool masked = tintByMask || !isOpaqueAlpha(alpha);
    const composite::Source mask =
        tintByMask ? composite::Source::solid({to16(tint.r * alpha), to16(tint.g * alpha), to16(tint.b * alpha), to16(alpha)},
                                              true)
                   : composite::Source::solid({0, 0, 0, to16(alpha)});

    cairo_surface_flush(t.surface);
    pixman_image_t* scaled = upright && state.shortcuts
                                 ? scaledCopy(state, texture, full, copyTint, sx0, sy0, sx1, sy1, m, inv, quad, box, masked)
                                 : nullptr;
    if (state.inFrame && b->scaled.seen > 0) state.drewScaled(texture);
    const int w = box.x1 - box.x0, h = box.y1 - box.y0;
    if (scaled != nullptr) {
        // A plain copy.
        composite::Source copy;
        copy.bits = scaled;
        composite::over(op, copy, masked ? &mask : nullptr, rowsOf(t.surface), 0, 0, box.x0, box.y0, w, h);
    } else {
        // Sampled straight; the reference draws it all on this thread.
        composite::Source sampled;
        sampled.bits = src;
        sampled.transform = &xf;
        sampled.filter = filterFor(m) == CAIRO_FILTER_NEAREST ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR;
        sampled.repeat = upright ? PIXMAN_REPEAT_PAD : PIXMAN_REPEAT_NONE;
        composite::over(op, sampled, masked ? &mask : nullptr, rowsOf(t.surface), box.x0, box.y0, box.x0, box.y0, w, h,
                        state.shortcuts);
    }
    cairo_surface_mark_dirty_rectangle(t.surface, box.x0, box.y0, w, h);
    if (sub) pixman_image_unref(src);
}

// A large upright quad left undrawn because something covers it (the curtain over a scene
// just built) has its scaled copy made ahead on a worker, so that its first visible draw is a
// plain copy. Only for pictures from files, whose pixels never change, untinted, and within a
// budget of memory for copies made ahead and not shown yet.
void prepareCopy(Renderer::State& state, Texture* texture, const Rect& tr, const cairo_matrix_t& m,
                 const Color4F& tint, const Box& quad, const Box& box) {
    if (!state.shortcuts || !state.inFrame || state.measuring || !isUpright(m) || !isWhite(tint) ||
        !texture->isDecoded() || texture->getPath().empty() || !wantsCopy(m, box))
        return;
    Texture::Backend* b = texture->backend();
    uint32_t pixel = 0;
    if (b->uniformPixel(&pixel)) return;  // drawn as a fill
    int tw = b->width(), th = b->height();
    const Box part = texturePart(tr, tw, th);
    int sx0 = part.x0, sy0 = part.y0, sx1 = part.x1, sy1 = part.y1;
    if (sx1 <= sx0 || sy1 <= sy0) return;
    Texture::Backend::ScaledCopy& c = b->scaled;
    bool fits = copyFits(b, Color3B::white(), sx0, sy0, sx1, sy1, m, quad, box);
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
        state.drewScaled(texture);
        return;
    }
    if (fits && c.givenUp) {
        state.drewScaled(texture);
        return;
    }
    const size_t bytes = c.bytes();
    if (state.aheadBytes() + bytes > state.aheadBudget() || bytes > state.copyRoom()) return;
    pixman_image_t* full = b->imageFor(Color3B::white());
    cairo_matrix_t inv = m;
    if (full == nullptr || cairo_matrix_invert(&inv) != CAIRO_STATUS_SUCCESS) return;
    c.ahead = ScaleJob::start(scaleSource(full, sx0, sy0, sx1, sy1, inv, box), b->surface);
    c.x0 = m.x0;
    c.y0 = m.y0;
    state.drewScaled(texture);
}

}  // namespace

void Renderer::LayerDeleter::operator()(Layer* layer) const {
    if (layer == nullptr) return;
    if (layer->surface) {
        if (layer->owner)
            layer->owner->giveBack(layer->surface);
        else
            cairo_surface_destroy(layer->surface);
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
    bool clearCovered = false;
    s.ops.clear();
    s.groupOps.clear();
    if (s.shortcuts && root != nullptr) {
        s.measuring = true;
        s.groupsOpened = 0;
        s.targets.push_back(frame);
        root->visit(*this, DrawContext{});
        while (!s.targets.empty()) s.popTarget();
        s.measuring = false;
        clearCovered = s.findCovered(width, height);
    }

    frame.surface = s.frame;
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
        s.replaying = skipping;
        s.inFrame = true;
        s.diverged = false;
        s.nextOp = 0;
        s.groupsOpened = 0;
        s.targets.push_back(frame);
        if (root != nullptr) root->visit(*this, DrawContext{});
        while (!s.targets.empty()) s.popTarget();
        s.replaying = false;
        s.inFrame = false;
        return !skipping || (!s.diverged && s.nextOp == s.ops.size());
    };
    // A node that drew differently the second time (it should not) gets the frame drawn
    // again in full, so skipping never shows a wrong pixel.
    bool skipping = s.shortcuts && root != nullptr;
    s.skipped = 0;
    s.layersSkipped = 0;
    s.clearSkipped = skipping && clearCovered;
    if (skipping && draw(true)) {
        s.skipped = static_cast<size_t>(std::count(s.covered.begin(), s.covered.end(), 1));
    } else {
        s.clearSkipped = false;
        s.layersSkipped = 0;
        draw(false);
    }
    s.endFrame();
}

void Renderer::setShortcuts(bool on) { _state->shortcuts = on; }
void Renderer::setCopyBudget(size_t bytes) { _state->copyBudget = bytes; }
bool Renderer::hasShortcuts() const { return _state->shortcuts; }
size_t Renderer::skippedLastFrame() const { return _state->skipped; }
bool Renderer::clearSkippedLastFrame() const { return _state->clearSkipped; }
size_t Renderer::layersSkippedLastFrame() const { return _state->layersSkipped; }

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

void Renderer::beginTarget(Texture* texture) {
    State& s = *_state;
    State::Target t;
    if (s.measuring) {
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
        t.surface = texture->backend()->surface;
        t.texture = texture;
        texture->retain();
    } else {
        // Nothing to draw into: a 1 x 1 scratch keeps begin and end paired.
        t.surface = s.takeSurface(1, 1);
    }
    t.cr = cairo_create(t.surface);
    t.width = cairo_image_surface_get_width(t.surface);
    t.height = cairo_image_surface_get_height(t.surface);
    t.clip = {0, 0, t.width, t.height};
    s.targets.push_back(t);
}

void Renderer::endTarget() {
    State& s = *_state;
    State::Target* t = s.current();
    if (t == nullptr || t->group || t->frame) return;
    Texture* texture = t->texture;
    cairo_surface_t* scratch = texture ? nullptr : t->surface;
    s.popTarget();
    if (scratch) s.giveBack(scratch);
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

// --- primitives ---

void Renderer::drawTexture(const Texture* texture, const Rect& tr, const Rect& dest, const DrawContext& ctx,
                           const QuadStyle& style) {
    State::Target* t = _state->current();
    if (t == nullptr || texture == nullptr) return;
    // A picture still being decoded is waited for only when it is really drawn.
    const bool loaded = texture->isLoaded();
    if (loaded && (texture->backend()->surface == nullptr || texture->backend()->surface == t->surface))
        return;  // never into itself
    float alpha = ctx.opacity * style.tint.a;
    if (!(alpha > 0.5f / 255.f)) return;
    if (!(tr.size.width > 0.f && tr.size.height > 0.f && dest.size.width > 0.f && dest.size.height > 0.f)) return;

    // Texture pixels (y down) to node space (y up), with the flips.
    float sx = dest.size.width / tr.size.width, sy = dest.size.height / tr.size.height;
    AffineTransform texToNode;
    texToNode.a = style.flipX ? -sx : sx;
    texToNode.d = style.flipY ? sy : -sy;
    texToNode.tx = style.flipX ? dest.getMaxX() + tr.origin.x * sx : dest.origin.x - tr.origin.x * sx;
    texToNode.ty = style.flipY ? dest.origin.y - tr.origin.y * sy : dest.getMaxY() + tr.origin.y * sy;
    cairo_matrix_t m = deviceMatrix(texToNode.then(ctx.world), t->height);
    if (!usable(m)) return;
    Box shape = deviceBox(m, tr.origin.x, tr.origin.y, tr.size.width, tr.size.height).intersect(t->clip);
    if (shape.empty()) return;

    Color4F tintF(ctx.color.r / 255.f * style.tint.r, ctx.color.g / 255.f * style.tint.g,
                  ctx.color.b / 255.f * style.tint.b, 1.f);
    Color3B tint{toByte(tintF.r), toByte(tintF.g), toByte(tintF.b)};
    const Box target{0, 0, t->width, t->height};
    pixman_op_t op;
    if (t->clipIsBox && pixmanOperator(style.blend, &op)) {
        Box quad = quadBox(tr, m);
        Box box = quad.intersect(t->clip).intersect(target);
        // An upright opaque picture drawn over, untinted and unfaded, replaces every pixel of
        // its box.
        bool opaque = op == PIXMAN_OP_OVER && isUpright(m) && isWhite(tintF) && isOpaqueAlpha(alpha) &&
                      texture->isKnownOpaque() && tr.origin.x >= 0.f && tr.origin.y >= 0.f &&
                      tr.getMaxX() <= static_cast<float>(texture->getPixelsWide()) &&
                      tr.getMaxY() <= static_cast<float>(texture->getPixelsHigh());
        if (!_state->admit(box, texture, opaque)) {
            prepareCopy(*_state, const_cast<Texture*>(texture), tr, m, tintF, quad, box);
            return;
        }
        drawQuadFast(*_state, *t, const_cast<Texture*>(texture), tr, m, op, tintF, alpha, quad, box);
        return;
    }
    if (!_state->admit(shape.intersect(target), texture, false)) return;
    Texture::Backend* b = texture->backend();
    cairo_pattern_t* pattern = b->patternFor(tint);
    if (pattern == nullptr) return;
    cairo_pattern_set_filter(pattern, filterFor(m));

    cairo_t* cr = t->cr;
    cairo_set_matrix(cr, &m);
    cairo_set_operator(cr, operatorFor(style.blend));
    cairo_set_source(cr, pattern);
    cairo_rectangle(cr, tr.origin.x, tr.origin.y, tr.size.width, tr.size.height);
    if (alpha >= 254.5f / 255.f) {
        cairo_fill(cr);
    } else {
        cairo_save(cr);
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    }
}

namespace {

void setColor(cairo_t* cr, const Color4F& c, const DrawContext& ctx) {
    cairo_set_source_rgba(cr, c.r * ctx.color.r / 255.0, c.g * ctx.color.g / 255.0, c.b * ctx.color.b / 255.0,
                          std::max(0.f, std::min(1.f, c.a)) * ctx.opacity);
}

}  // namespace

void Renderer::drawPolygon(const std::vector<Vec2>& points, const Color4F& fill, float borderWidth,
                           const Color4F& border, const DrawContext& ctx) {
    State::Target* t = _state->current();
    if (t == nullptr || points.size() < 2 || !std::isfinite(borderWidth)) return;
    for (const Vec2& p : points)
        if (!finite(p)) return;
    cairo_matrix_t m = deviceMatrix(ctx.world, t->height);
    if (!usable(m)) return;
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
    cairo_matrix_t m = deviceMatrix(ctx.world, t->height);
    if (!usable(m)) return;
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
    cairo_matrix_t m = deviceMatrix(ctx.world, t->height);
    if (!usable(m)) return;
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
    cairo_matrix_t m = deviceMatrix(ctx.world, t->height);
    if (!usable(m)) return;
    if (!_state->admit(t->clip, &kStripOp, false)) return;
    cairo_t* cr = t->cr;
    cairo_set_matrix(cr, &m);
    cairo_set_operator(cr, operatorFor(blend));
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
        if (!usable(tex)) continue;
        Color4F c0 = colors[i], c1 = colors[i + 1], c2 = colors[i + 2];
        float a = (c0.a + c1.a + c2.a) / 3.f * ctx.opacity;
        if (a <= 0.5f / 255.f) continue;
        Color3B tint{toByte((c0.r + c1.r + c2.r) / 3.f * ctx.color.r / 255.f),
                     toByte((c0.g + c1.g + c2.g) / 3.f * ctx.color.g / 255.f),
                     toByte((c0.b + c1.b + c2.b) / 3.f * ctx.color.b / 255.f)};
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
    // While measuring there is no context: only the clip box is kept.
    cairo_t* cr = t->cr;
    t->clipStack.emplace_back(t->clip, t->clipIsBox);
    cairo_matrix_t m = deviceMatrix(ctx.world, t->height);
    if (cr) {
        cairo_save(cr);
        cairo_new_path(cr);
        cairo_identity_matrix(cr);
    }
    if (!usable(m) || !(rect.size.width > 0.f) || !(rect.size.height > 0.f)) {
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
    t->clip = t->clip.intersect(deviceBox(m, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height));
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
    int w = parent ? parent->width : 1, h = parent ? parent->height : 1;
    _state->openGroup(w, h, Box{0, 0, w, h});
}

void Renderer::pushGroup(const Rect& bounds) {
    State::Target* parent = _state->current();
    int w = parent ? parent->width : 1, h = parent ? parent->height : 1;
    Box box = parent ? parent->clip : Box{0, 0, 1, 1};
    cairo_matrix_t flip = deviceMatrix(AffineTransform(), h);
    box = box.intersect(deviceBox(flip, bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height))
              .intersect(Box{0, 0, w, h});
    if (box.empty()) box = {0, 0, 0, 0};
    _state->openGroup(w, h, box);
}

Renderer::LayerPtr Renderer::popGroup() {
    State& s = *_state;
    State::Target* t = s.current();
    if (t == nullptr || !t->group) return LayerPtr();
    if (t->clearPending) clearBox(t->surface, t->groupBox);  // nothing was drawn into it
    LayerPtr layer(new Layer());
    layer->surface = t->surface;
    layer->box = t->clip;
    layer->owner = &s;
    layer->serial = t->serial;
    s.popTarget();
    return layer;
}

void Renderer::drawLayer(const Layer& layer, float opacity, const BlendFunc& blend) {
    State::Target* t = _state->current();
    if (t == nullptr || layer.box.empty() || !(opacity > 0.5f / 255.f)) return;
    bool draw = _state->admit(layer.box.intersect(t->clip), &kLayerOp, false);
    _state->compositing(layer);
    if (!draw || layer.surface == nullptr) return;
    cairo_t* cr = t->cr;
    cairo_identity_matrix(cr);
    cairo_set_operator(cr, operatorFor(blend));
    cairo_set_source_surface(cr, layer.surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    const Box& b = layer.box;
    cairo_rectangle(cr, b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
    if (opacity >= 254.5f / 255.f) {
        cairo_fill(cr);
    } else {
        cairo_save(cr);
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, opacity);
        cairo_restore(cr);
    }
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
}

void Renderer::drawLayerMasked(const Layer& content, Layer& mask, float alphaThreshold, bool inverted) {
    State::Target* t = _state->current();
    if (t == nullptr) return;
    // Layers are of the target's size.
    Box region = content.box.intersect(Box{0, 0, t->width, t->height});
    if (!inverted) region = region.intersect(mask.box);
    if (region.empty()) return;
    bool draw = _state->admit(region.intersect(t->clip), &kLayerOp, false);
    _state->compositing(content);
    _state->compositing(mask);
    if (!draw || content.surface == nullptr || mask.surface == nullptr) return;
    int w = cairo_image_surface_get_width(mask.surface), h = cairo_image_surface_get_height(mask.surface);
    region = region.intersect(Box{0, 0, w, h});
    if (region.empty()) return;

    bool test = alphaThreshold < 1.f;
    uint32_t limit = static_cast<uint32_t>(std::max(0.f, alphaThreshold) * 255.f);
    if (_state->shortcuts) {
        // In one pass, spread over the workers.
        cairo_surface_flush(mask.surface);
        cairo_surface_flush(content.surface);
        cairo_surface_flush(t->surface);
        const int maskBox[4] = {mask.box.x0, mask.box.y0, mask.box.x1, mask.box.y1};
        composite::maskedOver(rowsOf(content.surface), rowsOf(mask.surface), rowsOf(t->surface), region.x0, region.y0,
                              region.x1, region.y1, maskBox, test, limit, inverted);
        cairo_surface_mark_dirty_rectangle(t->surface, region.x0, region.y0, region.x1 - region.x0,
                                           region.y1 - region.y0);
        return;
    }
    // Turn the mask's alpha into coverage over the region, in place.
    cairo_surface_flush(mask.surface);
    unsigned char* data = cairo_image_surface_get_data(mask.surface);
    int stride = cairo_image_surface_get_stride(mask.surface);
    for (int y = region.y0; y < region.y1; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * static_cast<size_t>(stride));
        bool rowInMask = y >= mask.box.y0 && y < mask.box.y1;
        for (int x = region.x0; x < region.x1; ++x) {
            uint32_t a = (rowInMask && x >= mask.box.x0 && x < mask.box.x1) ? row[x] >> 24 : 0;
            if (test) a = a > limit ? 255 : 0;
            if (inverted) a = 255 - a;
            row[x] = a << 24;
        }
    }
    cairo_surface_mark_dirty(mask.surface);

    cairo_t* cr = t->cr;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, region.x0, region.y0, region.x1 - region.x0, region.y1 - region.y0);
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_surface(cr, content.surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_mask_surface(cr, mask.surface, 0, 0);
    cairo_restore(cr);
}

void Renderer::drawLayerTiles(const Layer& layer, const Rect& gridRect, const TileGrid& grid) {
    State::Target* t = _state->current();
    if (t == nullptr || grid.cols <= 0 || grid.rows <= 0 ||
        grid.scale.size() < static_cast<size_t>(grid.cols * grid.rows))
        return;
    bool draw = _state->admit(t->clip, &kLayerOp, false);
    _state->compositing(layer);
    if (!draw || layer.surface == nullptr) return;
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
    cairo_set_source_surface(cr, layer.surface, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);

    cairo_pattern_t* p = cairo_pattern_create_for_surface(layer.surface);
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
}

}  // namespace eng
