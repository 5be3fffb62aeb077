#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/BlendFunc.h"
#include "engine/scene/DrawContext.h"

namespace eng {

class Image;
class Node;
class Texture;
struct TileGrid;

// How a textured quad is drawn.
struct QuadStyle {
    bool flipX = false;
    bool flipY = false;
    BlendFunc blend = BlendFunc::alphaPremultiplied();
    // Multiplies the texture's colour on top of the context's displayed colour (so by default
    // the node's displayed colour alone tints it); alpha is the context's opacity times this alpha.
    Color4F tint{1.f, 1.f, 1.f, 1.f};
};

// Draws the running scene into an RGBA frame. Nodes call the primitives below from their
// draw(); coordinates are in the node's own space and the context carries the full transform
// to window space (origin bottom-left, y up) with the cascaded opacity and colour.
//
// Drawing goes to the current target: the frame, a texture (render targets) or an offscreen
// layer (groups). Main thread only.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws `root` (normally the running scene) into a frame of the given size. What a later
    // opaque, upright, untinted picture covers whole is not drawn (the frame's clear
    // included), a large scaled picture drawn the same way again is copied from a scaled copy
    // of it, a large picture of one colour is filled, and large pixel work is spread over the
    // worker threads; none of it changes a pixel. A large picture from a file that is covered has
    // its scaled copy made ahead on a worker thread, for when it is uncovered.
    void renderScene(Node* root, int width, int height, Color4B clear = {0, 0, 0, 255});
    // Switches the shortcuts off (they are on by default): everything is then drawn straight,
    // the reference they are checked against.
    void setShortcuts(bool on);
    bool hasShortcuts() const;
    // Scaled copies take at most this much memory, together with layer surfaces; quads beyond
    // it are drawn straight (same pixels, more work) until there is room, and copies of
    // covered quads give way to quads that show.
    static constexpr size_t kDefaultCopyBudget = size_t{16} << 20;
    void setCopyBudget(size_t bytes);
    // What the last frame left out: primitives covered by later opaque pictures, whether the
    // clear was, and the layers (groups) not drawn into since their composite was covered
    // (tests and benchmarks).
    size_t skippedLastFrame() const;
    bool clearSkippedLastFrame() const;
    size_t layersSkippedLastFrame() const;
    // The last frame, straight-alpha RGBA rows from the top.
    Image frameImage() const;
    int frameWidth() const;
    int frameHeight() const;
    // Raw access for hosts that show the frame: premultiplied BGRA words (cairo's ARGB32),
    // `stride` bytes a row. Null before the first frame.
    const unsigned char* frameData() const;
    int frameStride() const;
    // Renders the running scene at the window size and writes a PNG; false when there is no
    // scene or the file cannot be written.
    bool saveScreenshot(const std::string& path);
    // Writes the last frame as a PNG (RGB, since frames are opaque; RGBA when they are not);
    // false before the first frame or when the file cannot be written.
    bool saveFrame(const std::string& path) const;

    // Drawing into a texture instead (render targets): the texture's pixel rows are the
    // window's, top row first, so window point (x, y) lands on pixel (x, height - y). Targets
    // nest; each begin needs its end.
    void beginTarget(Texture* texture);
    void endTarget();

    // --- primitives for nodes ---
    // The part `textureRect` of the texture (pixels, origin top-left, y down) drawn into
    // `dest` in node space.
    void drawTexture(const Texture* texture, const Rect& textureRect, const Rect& dest, const DrawContext& ctx,
                     const QuadStyle& style = {});
    // Colours are multiplied by the context's colour and opacity. Widths are in node units.
    void drawPolygon(const std::vector<Vec2>& points, const Color4F& fill, float borderWidth, const Color4F& border,
                     const DrawContext& ctx);
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color, const DrawContext& ctx);
    void drawDot(const Vec2& centre, float radius, const Color4F& color, const DrawContext& ctx);
    // A triangle strip with per-vertex colour (motion streaks), optionally textured;
    // texCoords are normalised (0..1, v down) and needed only with a texture.
    void drawTriangleStrip(const std::vector<Vec2>& vertices, const std::vector<Color4F>& colors,
                           const std::vector<Vec2>& texCoords, const Texture* texture, const BlendFunc& blend,
                           const DrawContext& ctx);

    // Clipping to a rectangle given in the node space of `ctx` (scroll views). Nested clips
    // intersect.
    void pushClipRect(const Rect& rect, const DrawContext& ctx);
    void popClip();

    // Offscreen drawing: everything drawn between pushGroup and popGroup goes into a fresh
    // transparent layer in the current target's coordinates. With `bounds` (window space)
    // only that part of it (and of the current clip) is kept, which saves work and memory: the
    // layer's pixels cover only that box. A layer must not outlive its renderer.
    struct Layer;
    struct LayerDeleter {
        void operator()(Layer* layer) const;
    };
    using LayerPtr = std::unique_ptr<Layer, LayerDeleter>;
    void pushGroup();
    void pushGroup(const Rect& bounds);
    LayerPtr popGroup();
    void drawLayer(const Layer& layer, float opacity = 1.f, const BlendFunc& blend = BlendFunc::alphaPremultiplied());
    // Draws `content` where `mask` lets it through: pixels of the mask with alpha above
    // `alphaThreshold` (0..1), or everywhere else when inverted. A threshold of 1 or more
    // does no alpha test: the mask's own alpha is used as it is.
    void drawLayerMasked(const Layer& content, Layer& mask, float alphaThreshold, bool inverted);
    // Draws `layer` cut into the grid's tiles over `gridRect` (window space), each scaled
    // about its own centre by its factor.
    void drawLayerTiles(const Layer& layer, const Rect& gridRect, const TileGrid& grid);

    // Size of the current target in pixels.
    int targetWidth() const;
    int targetHeight() const;

    // Implementation detail shared by the drawing code.
    struct State;
    State& state() { return *_state; }

private:
    std::unique_ptr<State> _state;
};

}  // namespace eng
