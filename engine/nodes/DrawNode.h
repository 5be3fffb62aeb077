#pragma once

#include <vector>

#include "engine/base/Color.h"
#include "engine/scene/Node.h"

namespace eng {

// Shapes kept until cleared and drawn every frame: dots, thick segments, lines of the current
// line width and polygons with a fill and a border. Coordinates are in the node's space;
// colours are multiplied by the node's displayed colour and opacity.
class DrawNode : public Node {
public:
    static DrawNode* create(float lineWidth = 1.f);

    void drawDot(const Vec2& centre, float radius, const Color4F& color);
    // A segment `radius` thick on each side, with round ends.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    // A line of the current line width.
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    // A closed polygon; a zero border width (or a transparent colour) leaves the border out,
    // a transparent fill the inside.
    void drawPolygon(const std::vector<Vec2>& points, const Color4F& fill, float borderWidth, const Color4F& border);
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    // Forgets every shape.
    void clear();
    size_t getShapeCount() const { return _shapes.size(); }

    void setLineWidth(float width) { _lineWidth = width; }
    float getLineWidth() const { return _lineWidth; }

    void draw(Renderer& renderer, const DrawContext& context) override;

protected:
    enum class Kind { Dot, Segment, Polygon };
    struct Shape {
        Kind kind;
        std::vector<Vec2> points;
        float width = 0.f;  // dot and segment radius, polygon border width
        Color4F fill;
        Color4F border;
    };
    std::vector<Shape> _shapes;
    float _lineWidth = 1.f;
};

}  // namespace eng
