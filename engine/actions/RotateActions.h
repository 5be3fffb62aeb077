#pragma once

#include "engine/actions/Action.h"

namespace eng {

// Turns the target to `angle` degrees the short way and ends exactly on `angle`. A turn of
// exactly half a circle goes the positive (clockwise) way, so 0 -> 180 -> 360 keeps turning
// one way.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(double duration, float angle);
    bool init(double duration, float angle);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;

    // The signed turn in (-180, 180] that takes `from` to `to`.
    static float shortestTurn(float from, float to);

protected:
    float _end = 0.f;
    float _turn = 0.f;
};

// Turns the target by `delta` degrees (clockwise positive).
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(double duration, float delta);
    bool init(double duration, float delta);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;
    RotateBy* reverse() const override;

protected:
    float _delta = 0.f;
    float _start = 0.f;
};

}  // namespace eng
