/*
 * Runs child actions side by side on one target. They all start together, and step() gives each
 * unfinished child the full dt, whereas update() converts the overall progress into each child's
 * own. The spawn is done when no child is left running.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

#include "engine/actions/ActionCreate.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"

namespace eng {

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) { return createAction<Spawn>(actions); }

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    for (FiniteTimeAction* a : actions)
        if (a == nullptr) return false;
    double longest = 0.0;
    for (FiniteTimeAction* a : actions) {
        a->retain();
        _actions.push_back(a);
        longest = std::max(longest, a->getDuration());
    }
    return initWithDuration(longest);
}

Spawn::~Spawn() {
    for (FiniteTimeAction* a : _actions) a->release();
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _finished.assign(_actions.size(), 0);
    for (FiniteTimeAction* a : _actions) a->startWithTarget(target);
}

double Spawn::step(double dt) {
    if (_done) return dt;
    _elapsed += dt;
    double left = dt;
    bool allDone = true;
    for (FiniteTimeAction* a : _actions) {
        // Relies on isDone() staying true after the stop() below; stop() at the end of this class
        // counts on the same.
        if (a->isDone()) continue;
        double rest = a->step(dt);
        if (_target == nullptr) return 0.0;  // stopped from inside a child
        if (a->isDone()) {
            // The smallest rest belongs to the child that needed the most time. Children of 1 s
            // and 2 s given step(2.5) leave 1.5 and 0.5, so 0.5 is returned.
            left = std::min(left, rest);
            a->stop();
        } else {
            allDone = false;
        }
    }
    if (!allDone) return 0.0;
    _done = true;
    if (_elapsed > _duration) _elapsed = _duration;
    return left;
}

void Spawn::update(float t) {
    if (_target == nullptr) return;
    const double at = static_cast<double>(t) * _duration;
    // With lengths 1 and 4, t = 0.125 is time 0.5: the short child gets 0.5 and the long one
    // 0.125. At t = 0.5 the time is 2, past the short child's end.
    for (size_t i = 0; i < _actions.size(); ++i) {
        FiniteTimeAction* a = _actions[i];
        const double length = a->getDuration();
        if (length <= 0.0) {
            a->step(0.0);  // once: a done action ignores further steps
        } else if (length >= _duration) {
            a->update(t);  // the longest follows the easing, overshoot included
        } else if (at >= length) {
            // The end value is applied once; after that the finished child leaves the target
            // alone.
            if (!_finished[i]) a->update(1.f);
            _finished[i] = 1;
        } else {
            a->update(static_cast<float>(at / length));
            // Progress may move back before this child's end, and it must then be able to finish
            // again.
            _finished[i] = 0;
        }
    }
}

void Spawn::stop() {
    for (FiniteTimeAction* a : _actions)
        if (!a->isDone()) a->stop();
    ActionInterval::stop();
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(_actions.size());
    for (FiniteTimeAction* a : _actions) copies.push_back(a->clone());
    return Spawn::create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(_actions.size());
    for (FiniteTimeAction* a : _actions) {
        FiniteTimeAction* r = a->reverse();
        // With children of 1 s and 3 s, the reversed short one waits 2 s first. A null reverse is
        // left unwrapped so that init() refuses the list.
        double wait = _duration - a->getDuration();
        if (r != nullptr && wait > 0.0) r = Sequence::create(DelayTime::create(wait), r);
        reversed.push_back(r);
    }
    return Spawn::create(reversed);
}

}  // namespace eng
