#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace eng {

// Moves the target by `delta`. Relative moves stack: when something else moves the target
// while this runs (another action, the game), that movement is kept and added to this one.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(double duration, const Vec2& delta);
    bool init(double duration, const Vec2& delta);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;
    MoveBy* reverse() const override;

protected:
    Vec2 _delta;
    Vec2 _start;
    Vec2 _previous;
};

// Moves the target in a straight line to `position`, where it ends exactly.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(double duration, const Vec2& position);
    bool init(double duration, const Vec2& position);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveTo* clone() const override;

protected:
    Vec2 _end;
    Vec2 _start;
};

// Moves the target by `delta` in `jumps` parabolic hops of `height` (relative, stacking as
// MoveBy does).
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(double duration, const Vec2& delta, float height, int jumps);
    bool init(double duration, const Vec2& delta, float height, int jumps);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpBy* clone() const override;
    JumpBy* reverse() const override;

protected:
    Vec2 _delta;
    float _height = 0.f;
    int _jumps = 1;
    Vec2 _start;
    Vec2 _previous;
};

// Hops to `position` (where it ends exactly) in `jumps` parabolic hops of `height`.
class JumpTo : public ActionInterval {
public:
    static JumpTo* create(double duration, const Vec2& position, float height, int jumps);
    bool init(double duration, const Vec2& position, float height, int jumps);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpTo* clone() const override;

protected:
    Vec2 _end;
    float _height = 0.f;
    int _jumps = 1;
    Vec2 _start;
};

// The height of a hop at progress t of `jumps` hops of `height` (0 at each landing).
float jumpHeightAt(float t, float height, int jumps);

}  // namespace eng
