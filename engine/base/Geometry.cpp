/*
 * Builds, chains and inverts affine maps and carries rectangles through them.
 */
#include "engine/base/Geometry.h"

namespace eng {

AffineTransform AffineTransform::rotationDegrees(float degrees) {
    float r = degreesToRadians(degrees);
    float cs = std::cos(r), sn = std::sin(r);
    // Clockwise in y-up: (1, 0) goes to (cos, -sin).
    return {cs, -sn, sn, cs, 0.f, 0.f};
}

Rect AffineTransform::apply(const Rect& r) const {
    // Any corner can become the extreme one after a rotation, so all four are mapped and the
    // upright box around them is returned.
    Vec2 p0 = apply(Vec2(r.getMinX(), r.getMinY()));
    Vec2 p1 = apply(Vec2(r.getMaxX(), r.getMinY()));
    Vec2 p2 = apply(Vec2(r.getMinX(), r.getMaxY()));
    Vec2 p3 = apply(Vec2(r.getMaxX(), r.getMaxY()));
    float x0 = std::min({p0.x, p1.x, p2.x, p3.x}), x1 = std::max({p0.x, p1.x, p2.x, p3.x});
    float y0 = std::min({p0.y, p1.y, p2.y, p3.y}), y1 = std::max({p0.y, p1.y, p2.y, p3.y});
    return {x0, y0, x1 - x0, y1 - y0};
}

AffineTransform AffineTransform::then(const AffineTransform& o) const {
    // Matrix product o * this: scaling by 2 then moving by 3 takes x = 1 to 5, while the opposite
    // order gives 8.
    return {o.a * a + o.c * b,         o.b * a + o.d * b,         o.a * c + o.c * d,
            o.b * c + o.d * d,         o.a * tx + o.c * ty + o.tx, o.b * tx + o.d * ty + o.ty};
}

AffineTransform AffineTransform::inverted() const {
    float det = a * d - b * c;
    // A map that flattens the plane cannot be undone; the all-zero result sends every point to (0,
    // 0).
    if (det == 0.f) return {0.f, 0.f, 0.f, 0.f, 0.f, 0.f};
    float inv = 1.f / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

}  // namespace eng
