#pragma once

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

// How a textured quad is drawn.
struct QuadStyle {
    bool flipX = false;
    bool flipY = false;
    BlendFunc blend = BlendFunc::alphaPremultiplied();
    // Multiplies the texture's colour (the node's displayed colour by default); alpha comes
    // from the context's opacity times this alpha.
    Color4F tint{1.f, 1.f, 1.f, 1.f};
};

// Draws the running scene into an RGBA frame. Nodes call the primitives below from their
// draw(); coordinates are in the node's own space and the context carries the full transform
// to window space with the cascaded opacity and colour.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws `root` (normally the running scene) into a frame of the window size.
    void renderScene(Node* root, int width, int height, Color4B clear = {0, 0, 0, 255});
    // The last frame, straight-alpha RGBA rows from the top.
    Image frameImage() const;
    int frameWidth() const;
    int frameHeight() const;
    // Raw access for hosts that show the frame: premultiplied BGRA words (cairo's ARGB32),
    // `stride` bytes a row.
    const unsigned char* frameData() const;
    int frameStride() const;
    // Renders the running scene and writes a PNG; false when the file cannot be written.
    bool saveScreenshot(const std::string& path);

    // --- primitives for nodes ---
    // The part `textureRect` of the texture (pixels, origin top-left, y down) drawn into
    // `dest` in node space.
    void drawTexture(const Texture* texture, const Rect& textureRect, const Rect& dest, const DrawContext& ctx,
                     const QuadStyle& style = {});
    void drawPolygon(const std::vector<Vec2>& points, const Color4F& fill, float borderWidth, const Color4F& border,
                     const DrawContext& ctx);
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color, const DrawContext& ctx);
    void drawDot(const Vec2& centre, float radius, const Color4F& color, const DrawContext& ctx);
    // A triangle strip with per-vertex colour (motion streaks), optionally textured.
    void drawTriangleStrip(const std::vector<Vec2>& vertices, const std::vector<Color4F>& colors,
                           const std::vector<Vec2>& texCoords, const Texture* texture, const BlendFunc& blend,
                           const DrawContext& ctx);

    // Clipping to a rectangle given in the node space of `ctx` (scroll views). Nested clips
    // intersect.
    void pushClipRect(const Rect& rect, const DrawContext& ctx);
    void popClip();

    // Offscreen drawing: everything drawn between pushGroup and popGroup goes into a fresh
    // transparent layer of the current target's size, then handed to `composite`.
    struct Layer;
    void pushGroup();
    std::unique_ptr<Layer> popGroup();
    void drawLayer(const Layer& layer, float opacity = 1.f, const BlendFunc& blend = BlendFunc::alphaPremultiplied());

    // Implementation detail shared by the drawing code.
    struct State;
    State& state() { return *_state; }

private:
    std::unique_ptr<State> _state;
};

}  // namespace eng
