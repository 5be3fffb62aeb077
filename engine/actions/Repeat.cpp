/*
 * Plays an inner action over and over, a set number of times or without end. When a run is done,
 * the inner action is stopped and started again on the same target, so one like RotateBy turns on
 * from where the last run ended, and the leftover time is fed to the new run. Repeat can also be
 * driven by update(), with _count telling which run the inner action is in. Either way
 * startWithTarget() has to come first.
 */
#include "engine/actions/Repeat.h"

#include <cmath>
#include <limits>

#include "engine/actions/ActionCreate.h"

namespace eng {

// --- Repeat ---

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) { return createAction<Repeat>(action, times); }

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (action == nullptr) return false;
    _inner = action;
    _inner->retain();
    _times = times;
    return initWithDuration(action->getDuration() * times);
}

Repeat::~Repeat() {
    if (_inner != nullptr) _inner->release();
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _count = 0;
    _inner->startWithTarget(target);
}

// With an inner action of 1 s and 3 times, step(2.5) finishes two runs, puts 0.5 s into the third
// and returns 0. Unused time is handed back once the last run is done.
double Repeat::step(double dt) {
    if (_done) return dt;
    if (_times == 0) {
        _done = true;
        return dt;
    }
    _elapsed += dt;
    double left = _inner->step(dt);
    if (_target == nullptr) return 0.0;  // stopped from inside
    while (_inner->isDone()) {
        _inner->stop();
        if (++_count >= _times) {
            _done = true;
            if (_elapsed > _duration) _elapsed = _duration;
            return left;
        }
        _inner->startWithTarget(_target);
        left = _inner->step(left);
        if (_target == nullptr) return 0.0;
    }
    return 0.0;
}

void Repeat::update(float t) {
    if (_times == 0 || _target == nullptr) return;
    // Which run owns progress t, and how far into it; overshoot stays with the first or last.
    double runs = static_cast<double>(t) * _times;
    if (std::isnan(runs)) runs = 0.0;
    // With 3 times, t = 0.5 gives runs = 1.5, so run 1 at local 0.5; t = 1.1 gives about 3.3, held
    // at run 2 with local about 1.3. Negative progress stays in run 0, since converting it to
    // unsigned would be undefined.
    unsigned run = 0;
    if (runs >= _times)
        run = _times - 1;
    else if (runs > 0.0)
        run = static_cast<unsigned>(runs);
    double local = t == 1.f ? 1.0 : runs - run;

    if (run < _count) {
        // Backwards over a run boundary (an overshooting easing): start that run afresh.
        _count = run;
        _inner->startWithTarget(_target);
    }
    // A jump forward ends the runs in between one by one, so a later run starts from the state the
    // earlier ones left on the target.
    while (_count < run) {
        _inner->finish();
        _inner->stop();
        ++_count;
        _inner->startWithTarget(_target);
    }
    if (_inner->getDuration() > 0.0)
        _inner->update(static_cast<float>(local));
    else
        _inner->step(0.0);
}

void Repeat::stop() {
    // After the last run step() has already stopped the inner action.
    if (!_done) _inner->stop();
    ActionInterval::stop();
}

Repeat* Repeat::clone() const { return Repeat::create(_inner->clone(), _times); }
Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = _inner->reverse();
    return r ? Repeat::create(r, _times) : nullptr;
}

// --- RepeatForever ---

RepeatForever* RepeatForever::create(FiniteTimeAction* action) { return createAction<RepeatForever>(action); }

bool RepeatForever::init(FiniteTimeAction* action) {
    if (action == nullptr) return false;
    _inner = action;
    _inner->retain();
    return initWithDuration(std::numeric_limits<double>::infinity());
}

RepeatForever::~RepeatForever() {
    if (_inner != nullptr) _inner->release();
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

// With an inner action of 0.4 s, step(1.0) completes two runs and leaves the third about 0.2 s in.
double RepeatForever::step(double dt) {
    _elapsed += dt;
    double left = _inner->step(dt);
    while (_target != nullptr && _inner->isDone()) {
        _inner->stop();
        _inner->startWithTarget(_target);
        // A run that takes no time would loop without end: once per step is enough.
        if (_inner->getDuration() <= kTimeEpsilon) break;
        const double before = left;
        left = _inner->step(left);
        // A run that finished without using time (only possible with sub-epsilon parts)
        // waits for the next step too.
        if (_inner->isDone() && left >= before) {
            _inner->stop();
            _inner->startWithTarget(_target);
            break;
        }
    }
    return 0.0;
}

void RepeatForever::stop() {
    _inner->stop();
    ActionInterval::stop();
}

RepeatForever* RepeatForever::clone() const { return RepeatForever::create(_inner->clone()); }
RepeatForever* RepeatForever::reverse() const {
    FiniteTimeAction* r = _inner->reverse();
    return r ? RepeatForever::create(r) : nullptr;
}

}  // namespace eng
