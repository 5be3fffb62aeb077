/*
 * Records shapes as a list and replays it through the renderer on each draw, in the order they
 * were added, so later shapes are painted over earlier ones. Lines reduce to segments and
 * rectangles to polygons, leaving three kinds to draw.
 */
#include "engine/nodes/DrawNode.h"

#include "engine/base/Create.h"
#include "engine/render/Renderer.h"

namespace eng {

DrawNode* DrawNode::create(float lineWidth) {
    DrawNode* node = eng::create<DrawNode>();
    if (node) node->_lineWidth = lineWidth;
    return node;
}

void DrawNode::drawDot(const Vec2& centre, float radius, const Color4F& color) {
    _shapes.push_back({Kind::Dot, {centre}, radius, color, Color4F()});
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    _shapes.push_back({Kind::Segment, {from, to}, radius, color, Color4F()});
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    // The radius lies on each side, so a line width of 4 becomes radius 2. The width is taken now;
    // a later setLineWidth does not change shapes already recorded.
    drawSegment(from, to, _lineWidth * 0.5f, color);
}

void DrawNode::drawPolygon(const std::vector<Vec2>& points, const Color4F& fill, float borderWidth,
                           const Color4F& border) {
    // Two points are still accepted; fewer are dropped without adding a shape.
    if (points.size() < 2) return;
    _shapes.push_back({Kind::Polygon, points, borderWidth, fill, border});
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    // Corners run round the outline: (1,2) and (5,6) give (1,2), (5,2), (5,6), (1,6).
    drawPolygon({origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)},
                Color4F(0, 0, 0, 0), _lineWidth, color);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    drawPolygon({origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)}, color, 0.f,
                Color4F(0, 0, 0, 0));
}

void DrawNode::clear() { _shapes.clear(); }

void DrawNode::draw(Renderer& renderer, const DrawContext& context) {
    if (context.opacity <= 0.f) return;
    for (const Shape& s : _shapes) {
        switch (s.kind) {
        case Kind::Dot: renderer.drawDot(s.points[0], s.width, s.fill, context); break;
        case Kind::Segment: renderer.drawSegment(s.points[0], s.points[1], s.width, s.fill, context); break;
        case Kind::Polygon: renderer.drawPolygon(s.points, s.fill, s.width, s.border, context); break;
        }
    }
}

}  // namespace eng
