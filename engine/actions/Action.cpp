/*
 * Gives actions their clockwork: startWithTarget() arms an action, step() consumes time and calls
 * update() with the progress, and stop() drops the target while the original one is kept. An
 * interval spreads its updates over its duration; an instant fires once and hands back all of dt.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace eng {

void Action::startWithTarget(Node* target) {
    _originalTarget = _target = target;
}

void Action::stop() { _target = nullptr; }

void FiniteTimeAction::finish() {
    if (getDuration() > 0.0)
        update(1.f);
    else
        step(0.0);
}

bool ActionInterval::initWithDuration(double duration) {
    _duration = std::max(0.0, duration);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0.0;
    _done = false;
}

double ActionInterval::step(double dt) {
    if (_done) return dt;
    _elapsed += dt;
    // Also catches a zero duration, so the division below never sees 0.
    if (_elapsed + kTimeEpsilon >= _duration) {
        // With 0.4 of 0.5 s elapsed, a dt of 0.2 leaves 0.1 to hand on.
        double leftover = std::max(0.0, _elapsed - _duration);
        _elapsed = _duration;
        _done = true;
        update(1.f);
        return leftover;
    }
    update(static_cast<float>(_elapsed / _duration));
    return 0.0;
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

double ActionInstant::step(double dt) {
    if (_done) return dt;
    _done = true;
    update(1.f);
    return dt;
}

}  // namespace eng
