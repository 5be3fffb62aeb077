/*
 * Moves a node along a smooth curve through a list of points. Each update() turns progress into a
 * segment and a position within it, blends the four points around that segment, and adds origin(),
 * which is zero for absolute points and the starting position for offsets. The offset variant
 * therefore changes just the start, the copy and the reversal, and shares the rest.
 */
#include "engine/actions/CardinalSpline.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionCreate.h"
#include "engine/scene/Node.h"

namespace eng {

Vec2 cardinalSplineAt(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float tension, float u) {
    const float u2 = u * u;
    const float u3 = u2 * u;
    const float s = (1.f - tension) / 2.f;
    // Hermite basis with tangents s * (p2 - p0) at p1 and s * (p3 - p1) at p2.
    const float b0 = s * (-u3 + 2.f * u2 - u);
    const float b1 = s * (-u3 + u2) + (2.f * u3 - 3.f * u2 + 1.f);
    const float b2 = s * (u3 - 2.f * u2 + u) + (-2.f * u3 + 3.f * u2);
    const float b3 = s * (u3 - u2);
    // The weights sum to 1: with tension 0 and u 0.5 they are -0.0625, 0.5625, 0.5625 and -0.0625.
    return {p0.x * b0 + p1.x * b1 + p2.x * b2 + p3.x * b3, p0.y * b0 + p1.y * b1 + p2.y * b2 + p3.y * b3};
}

Vec2 cardinalSplinePoint(const std::vector<Vec2>& points, float tension, float t) {
    if (points.empty()) return {};
    const int n = static_cast<int>(points.size());
    if (n == 1 || t >= 1.f) return points.back();
    if (t <= 0.f) return points.front();
    const int segments = n - 1;
    // With 5 points and t 0.6, along is 2.4: segment 2, u 0.4, blended from points 1 to 4.
    const float along = t * static_cast<float>(segments);
    const int segment = std::min(static_cast<int>(along), segments - 1);
    const float u = along - static_cast<float>(segment);
    auto at = [&](int i) { return points[static_cast<size_t>(std::clamp(i, 0, n - 1))]; };
    return cardinalSplineAt(at(segment - 1), at(segment), at(segment + 1), at(segment + 2), tension, u);
}

// --- CardinalSplineTo ---

CardinalSplineTo* CardinalSplineTo::create(double duration, const std::vector<Vec2>& points, float tension) {
    return createAction<CardinalSplineTo>(duration, points, tension);
}

bool CardinalSplineTo::init(double duration, const std::vector<Vec2>& points, float tension) {
    // Guarantees at least one point, which reverse() of the offset variant needs for back().
    if (points.empty()) return false;
    _points = points;
    _tension = tension;
    return initWithDuration(duration);
}

void CardinalSplineTo::update(float t) {
    if (_target != nullptr) _target->setPosition(origin() + cardinalSplinePoint(_points, _tension, t));
}

CardinalSplineTo* CardinalSplineTo::clone() const { return CardinalSplineTo::create(_duration, _points, _tension); }

CardinalSplineTo* CardinalSplineTo::reverse() const {
    std::vector<Vec2> points(_points.rbegin(), _points.rend());
    return CardinalSplineTo::create(_duration, points, _tension);
}

// --- CardinalSplineBy ---

CardinalSplineBy* CardinalSplineBy::create(double duration, const std::vector<Vec2>& points, float tension) {
    return createAction<CardinalSplineBy>(duration, points, tension);
}

void CardinalSplineBy::startWithTarget(Node* target) {
    CardinalSplineTo::startWithTarget(target);
    // Read on each start, so a rerun sets off from wherever the target is then.
    _start = target->getPosition();
}

CardinalSplineBy* CardinalSplineBy::clone() const { return CardinalSplineBy::create(_duration, _points, _tension); }

CardinalSplineBy* CardinalSplineBy::reverse() const {
    // Offsets from where the forward run ends (its last point), visiting the points backwards.
    const Vec2 last = _points.back();
    std::vector<Vec2> points;
    points.reserve(_points.size());
    // Offsets (0,0), (10,0), (10,5) become (0,0), (0,-5), (-10,-5), leading from the end back to
    // the start.
    for (auto it = _points.rbegin(); it != _points.rend(); ++it) points.push_back(*it - last);
    return CardinalSplineBy::create(_duration, points, _tension);
}

}  // namespace eng
