#pragma once

#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace eng {

// The cardinal spline through p1 and p2 (neighbours p0 and p3) at u in [0, 1]. Tension 0 is a
// Catmull-Rom curve; tension 1 draws straight lines between the points.
Vec2 cardinalSplineAt(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float tension, float u);

// The point at progress t along a cardinal spline through `points`, each segment taking an
// equal share of the time; the end points stand in as their own missing neighbours.
Vec2 cardinalSplinePoint(const std::vector<Vec2>& points, float tension, float t);

// Moves the target along a cardinal spline through the given points (window positions in the
// parent's space), from the first to the last, where it ends exactly.
class CardinalSplineTo : public ActionInterval {
public:
    // Null when `points` is empty.
    static CardinalSplineTo* create(double duration, const std::vector<Vec2>& points, float tension);
    bool init(double duration, const std::vector<Vec2>& points, float tension);

    void update(float t) override;
    CardinalSplineTo* clone() const override;
    // The same points in reverse order.
    CardinalSplineTo* reverse() const override;

    const std::vector<Vec2>& getPoints() const { return _points; }
    float getTension() const { return _tension; }

protected:
    virtual Vec2 origin() const { return Vec2(); }

    std::vector<Vec2> _points;
    float _tension = 0.f;
};

// The same with points given as offsets from the target's position at the start.
class CardinalSplineBy : public CardinalSplineTo {
public:
    static CardinalSplineBy* create(double duration, const std::vector<Vec2>& points, float tension);

    void startWithTarget(Node* target) override;
    CardinalSplineBy* clone() const override;
    // Back along the same path to where the forward run began.
    CardinalSplineBy* reverse() const override;

protected:
    Vec2 origin() const override { return _start; }

    Vec2 _start;
};

}  // namespace eng
