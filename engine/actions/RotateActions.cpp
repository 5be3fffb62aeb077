/*
 * Turns a node either to an absolute angle or by a relative amount. Both actions read the node's
 * rotation in startWithTarget() and compute each update() from that stored value, so rounding does
 * not build up from frame to frame.
 */
#include "engine/actions/RotateActions.h"

#include <cmath>

#include "engine/actions/ActionCreate.h"
#include "engine/scene/Node.h"

namespace eng {

// --- RotateTo ---

RotateTo* RotateTo::create(double duration, float angle) { return createAction<RotateTo>(duration, angle); }

bool RotateTo::init(double duration, float angle) {
    // With an infinite or NaN angle the fmod in shortestTurn() would give NaN.
    if (!std::isfinite(angle)) return false;
    _end = angle;
    return initWithDuration(duration);
}

float RotateTo::shortestTurn(float from, float to) {
    // fmod keeps the sign of the difference and stays within a full turn, so one correction of 360
    // is enough. From 350 to 10 the difference is -340, which becomes 20; from 180 to 0 it is
    // -180, which becomes 180.
    double d = std::fmod(static_cast<double>(to) - static_cast<double>(from), 360.0);
    if (d > 180.0) d -= 360.0;
    if (d <= -180.0) d += 360.0;
    return static_cast<float>(d);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _turn = shortestTurn(target->getRotation(), _end);
}

void RotateTo::update(float t) {
    // Counted back from the end, so the last value is exactly the angle asked for; at t = 0 it
    // is the start angle up to whole turns.
    if (_target != nullptr) _target->setRotation(t == 1.f ? _end : _end - _turn * (1.f - t));
}

RotateTo* RotateTo::clone() const { return RotateTo::create(_duration, _end); }

// --- RotateBy ---

RotateBy* RotateBy::create(double duration, float delta) { return createAction<RotateBy>(duration, delta); }

bool RotateBy::init(double duration, float delta) {
    _delta = delta;
    return initWithDuration(duration);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
}

void RotateBy::update(float t) {
    if (_target != nullptr) _target->setRotation(_start + _delta * t);
}

// The copy takes the settings but not _start, which it reads when it is started itself.
RotateBy* RotateBy::clone() const { return RotateBy::create(_duration, _delta); }
RotateBy* RotateBy::reverse() const { return RotateBy::create(_duration, -_delta); }

}  // namespace eng
