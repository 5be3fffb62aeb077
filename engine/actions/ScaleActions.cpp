/*
 * Scales a node by interpolating both axes from the scale found in startWithTarget(). ScaleBy
 * reuses ScaleTo's update(): it only works out the end scale from its factors at the start.
 */
#include "engine/actions/ScaleActions.h"

#include "engine/actions/ActionCreate.h"
#include "engine/scene/Node.h"

namespace eng {

namespace {
// At t = 1 the sum can miss b through float rounding: from 1e8 to 0.1 it would give 0, so b is
// returned as it is.
float lerpExact(float a, float b, float t) { return t == 1.f ? b : a + (b - a) * t; }
}  // namespace

// --- ScaleTo ---

ScaleTo* ScaleTo::create(double duration, float scale) { return createAction<ScaleTo>(duration, scale, scale); }
ScaleTo* ScaleTo::create(double duration, float scaleX, float scaleY) {
    return createAction<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(double duration, float scaleX, float scaleY) {
    _endX = scaleX;
    _endY = scaleY;
    return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (_target != nullptr) _target->setScale(lerpExact(_startX, _endX, t), lerpExact(_startY, _endY, t));
}

ScaleTo* ScaleTo::clone() const { return ScaleTo::create(_duration, _endX, _endY); }

// --- ScaleBy ---

ScaleBy* ScaleBy::create(double duration, float scale) { return createAction<ScaleBy>(duration, scale, scale); }
ScaleBy* ScaleBy::create(double duration, float scaleX, float scaleY) {
    return createAction<ScaleBy>(duration, scaleX, scaleY);
}

bool ScaleBy::init(double duration, float scaleX, float scaleY) {
    _byX = scaleX;
    _byY = scaleY;
    // The end values set here are provisional; startWithTarget() replaces them.
    return ScaleTo::init(duration, scaleX, scaleY);
}

void ScaleBy::startWithTarget(Node* target) {
    // This has to run first, as it reads the start scale the products need. A node at scale 2 with
    // a factor of 1.5 ends at 3.
    ScaleTo::startWithTarget(target);
    _endX = _startX * _byX;
    _endY = _startY * _byY;
}

// Copies the factors, not _endX and _endY, which hold products for one particular target once
// started.
ScaleBy* ScaleBy::clone() const { return ScaleBy::create(_duration, _byX, _byY); }

ScaleBy* ScaleBy::reverse() const {
    // A factor of 0 has no reciprocal, while 4 reverses to 0.25.
    if (_byX == 0.f || _byY == 0.f) return nullptr;
    return ScaleBy::create(_duration, 1.f / _byX, 1.f / _byY);
}

}  // namespace eng
