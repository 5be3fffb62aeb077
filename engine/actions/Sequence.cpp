/*
 * Plays child actions one after another on a single timeline. init() stores the running end times,
 * step() advances by elapsed time, and update() looks up the child that owns a given progress.
 * Both share _current and _started, which startWithTarget() resets. A child is started when its
 * turn comes, not before, so it reads the target as the earlier children left it.
 */
#include "engine/actions/Sequence.h"

#include <cmath>

#include "engine/actions/ActionCreate.h"

namespace eng {

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAction<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    // The whole list is checked before anything is retained, so a refused list leaves the members
    // empty.
    for (FiniteTimeAction* a : actions)
        if (a == nullptr) return false;
    double total = 0.0;
    for (FiniteTimeAction* a : actions) {
        a->retain();
        _actions.push_back(a);
        total += a->getDuration();
        // Durations 1, 0 and 2 give the end times 1, 1 and 3.
        _ends.push_back(total);
    }
    return initWithDuration(total);
}

Sequence::~Sequence() {
    for (FiniteTimeAction* a : _actions) a->release();
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _started.assign(_actions.size(), 0);
    _current = 0;
}

void Sequence::startChild(size_t index) {
    if (_started[index]) return;
    _started[index] = 1;
    _actions[index]->startWithTarget(_target);
}

double Sequence::step(double dt) {
    if (_done) return dt;
    _elapsed += dt;
    double left = dt;
    // An empty sequence skips the loop, is done at its first step and returns all of dt.
    while (_current < _actions.size()) {
        FiniteTimeAction* a = _actions[_current];
        startChild(_current);
        left = a->step(left);
        if (_target == nullptr) return 0.0;  // stopped from inside a child (its node removed)
        if (!a->isDone()) return 0.0;
        a->stop();
        ++_current;
    }
    _done = true;
    if (_elapsed > _duration) _elapsed = _duration;
    return left;
}

void Sequence::update(float t) {
    const size_t n = _actions.size();
    if (n == 0 || _target == nullptr) return;
    double at = static_cast<double>(t) * _duration;
    if (std::isnan(at)) at = 0.0;

    // The child that owns time `at`; every child ending at or before it has finished.
    size_t index = n - 1;
    if (t < 1.f) {
        // With durations 1, 0 and 2, t = 0.5 means time 1.5, which passes the ends at 1 and 1 and
        // picks the third child at (1.5 - 1) / 2 = 0.25.
        index = 0;
        while (index + 1 < n && at >= _ends[index]) ++index;
    }

    if (index < _current) {
        // Played backwards (an overshooting easing): rewind the children passed back over.
        // Instant children stay done, so each runs once.
        for (size_t k = _current; k > index; --k)
            if (_started[k] && _actions[k]->getDuration() > 0.0) _actions[k]->update(0.f);
        _current = index;
    }
    while (_current < index) {
        startChild(_current);
        _actions[_current]->finish();
        ++_current;
    }

    FiniteTimeAction* a = _actions[index];
    startChild(index);
    double length = a->getDuration();
    // An instant child has no length to divide by, so it is stepped instead.
    if (length <= 0.0) {
        a->step(0.0);
        return;
    }
    double begin = index == 0 ? 0.0 : _ends[index - 1];
    // The end is passed as exactly 1, because children such as RotateTo test for that value to
    // land on their target.
    a->update(t == 1.f ? 1.f : static_cast<float>((at - begin) / length));
}

void Sequence::stop() {
    // _current equals the size once step() has finished the last child, hence the bound check.
    if (_current < _actions.size() && _started[_current]) _actions[_current]->stop();
    ActionInterval::stop();
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(_actions.size());
    for (FiniteTimeAction* a : _actions) copies.push_back(a->clone());
    return Sequence::create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(_actions.size());
    // A missing reverse goes into the list as null, and init() then refuses the list.
    for (auto it = _actions.rbegin(); it != _actions.rend(); ++it) reversed.push_back((*it)->reverse());
    return Sequence::create(reversed);
}

}  // namespace eng
