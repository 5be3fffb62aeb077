/*
 * Bends the timing of another interval action without changing what it does. ActionEase holds the
 * inner action and takes over its duration; as its own clock runs, update() passes the progress
 * through the subclass's ease() and hands the result to the inner action's update(), whose step()
 * is never called from here. Each concrete ease supplies a curve from the easing functions, a
 * clone() around a copy of the inner action, and a reverse() around the inner action's reverse.
 * Those with a rate or period have it checked in a shared init() first.
 */
#include "engine/actions/EaseActions.h"

#include <cmath>

#include "engine/actions/ActionCreate.h"
#include "engine/actions/Easing.h"

namespace eng {

namespace {

// The inner action's reverse as an interval, or null.
ActionInterval* reversed(const ActionInterval* action) {
    // reverse() is declared to return a FiniteTimeAction, while an ease needs an interval, hence
    // the cast; a null result passes through it as null.
    return dynamic_cast<ActionInterval*>(action->reverse());
}

}  // namespace

// --- ActionEase ---

bool ActionEase::init(ActionInterval* action) {
    // Refusing null here also makes clone() return null when the inner copy could not be made.
    if (action == nullptr) return false;
    _inner = action;
    // Retained, not copied: starting the same inner action elsewhere would redirect this ease as
    // well. The destructor gives the reference back.
    _inner->retain();
    return initWithDuration(action->getDuration());
}

ActionEase::~ActionEase() {
    // createAction deletes an object whose init() failed, which may be before it got an inner
    // action.
    if (_inner != nullptr) _inner->release();
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The inner action can capture its starting state here; from then on it gets progress values,
    // not time.
    _inner->startWithTarget(target);
}

void ActionEase::update(float t) {
    // The ends bypass the curve, so the inner action starts and finishes exactly even if ease(1)
    // would give 0.9999. Between them the eased value is passed on unclamped.
    if (t == 0.f || t == 1.f)
        _inner->update(t);
    else
        _inner->update(ease(t));
}

void ActionEase::stop() {
    // The inner action holds its own target pointer, so it has to let go as well.
    _inner->stop();
    ActionInterval::stop();
}

bool EaseRateAction::init(ActionInterval* action, float rate) {
    // Written as a negation so that NaN fails too. The rate must be finite and positive because
    // reverse() of the in and out variants divides by it.
    if (!(rate > 0.f) || !std::isfinite(rate)) return false;
    _rate = rate;
    return ActionEase::init(action);
}

bool EaseElastic::init(ActionInterval* action, float period) {
    // NaN fails this test as well as zero and negative periods.
    if (!(period > 0.f)) return false;
    _period = period;
    return ActionEase::init(action);
}

// --- EaseIn ---

EaseIn* EaseIn::create(ActionInterval* action, float rate) { return createAction<EaseIn>(action, rate); }
// The new ease wraps its own copy of the inner action, so the two can run independently.
EaseIn* EaseIn::clone() const { return EaseIn::create(_inner->clone(), _rate); }
ActionEase* EaseIn::reverse() const {
    ActionInterval* r = reversed(_inner);
    // The curve type stays and its rate is inverted: 2 becomes 0.5, and reversing again brings
    // back 2.
    return r ? EaseIn::create(r, 1.f / _rate) : nullptr;
}
float EaseIn::ease(float t) const { return easing::rateIn(t, _rate); }

// --- EaseOut ---

EaseOut* EaseOut::create(ActionInterval* action, float rate) { return createAction<EaseOut>(action, rate); }
EaseOut* EaseOut::clone() const { return EaseOut::create(_inner->clone(), _rate); }
ActionEase* EaseOut::reverse() const {
    ActionInterval* r = reversed(_inner);
    // As in EaseIn, the rate turns into its reciprocal, so 4 gives 0.25; init() guarantees that it
    // is not zero.
    return r ? EaseOut::create(r, 1.f / _rate) : nullptr;
}
float EaseOut::ease(float t) const { return easing::rateOut(t, _rate); }

// --- EaseInOut ---

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) { return createAction<EaseInOut>(action, rate); }
EaseInOut* EaseInOut::clone() const { return EaseInOut::create(_inner->clone(), _rate); }
ActionEase* EaseInOut::reverse() const {
    ActionInterval* r = reversed(_inner);
    // Keeps the rate as it is, unlike the two one-sided variants.
    return r ? EaseInOut::create(r, _rate) : nullptr;
}
float EaseInOut::ease(float t) const { return easing::rateInOut(t, _rate); }

// --- EaseSineIn ---

EaseSineIn* EaseSineIn::create(ActionInterval* action) { return createAction<EaseSineIn>(action); }
EaseSineIn* EaseSineIn::clone() const { return EaseSineIn::create(_inner->clone()); }
// In and out swap here: played backwards, a curve f becomes 1 - f(1 - t), so a slow start turns
// into a slow end. If f(0.25) is 0.1, the reverse has to stand at 0.9 when t is 0.75.
ActionEase* EaseSineIn::reverse() const {
    ActionInterval* r = reversed(_inner);
    return r ? EaseSineOut::create(r) : nullptr;
}
float EaseSineIn::ease(float t) const { return easing::sineIn(t); }

// --- EaseSineOut ---

EaseSineOut* EaseSineOut::create(ActionInterval* action) { return createAction<EaseSineOut>(action); }
EaseSineOut* EaseSineOut::clone() const { return EaseSineOut::create(_inner->clone()); }
// The pair is mutual, so reversing twice gives the original curve around a twice reversed inner
// action.
ActionEase* EaseSineOut::reverse() const {
    ActionInterval* r = reversed(_inner);
    return r ? EaseSineIn::create(r) : nullptr;
}
float EaseSineOut::ease(float t) const { return easing::sineOut(t); }

// --- EaseSineInOut ---

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) { return createAction<EaseSineInOut>(action); }
EaseSineInOut* EaseSineInOut::clone() const { return EaseSineInOut::create(_inner->clone()); }
// An in-out curve takes its own class again, which fits a shape symmetrical about the midpoint,
// where 1 - f(1 - t) equals f(t).
ActionEase* EaseSineInOut::reverse() const {
    ActionInterval* r = reversed(_inner);
    return r ? EaseSineInOut::create(r) : nullptr;
}
float EaseSineInOut::ease(float t) const { return easing::sineInOut(t); }

// --- EaseExponentialIn ---

EaseExponentialIn* EaseExponentialIn::create(ActionInterval* action) { return createAction<EaseExponentialIn>(action); }
EaseExponentialIn* EaseExponentialIn::clone() const { return EaseExponentialIn::create(_inner->clone()); }
ActionEase* EaseExponentialIn::reverse() const {
    ActionInterval* r = reversed(_inner);
    return r ? EaseExponentialOut::create(r) : nullptr;
}
float EaseExponentialIn::ease(float t) const { return easing::exponentialIn(t); }

// --- EaseExponentialOut ---

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* action) { return createAction<EaseExponentialOut>(action); }
EaseExponentialOut* EaseExponentialOut::clone() const { return EaseExponentialOut::create(_inner->clone()); }
ActionEase* EaseExponentialOut::reverse() const {
    ActionInterval* r = reversed(_inner);
    return r ? EaseExponentialIn::create(r) : nullptr;
}
float EaseExponentialOut::ease(float t) const { return easing::exponentialOut(t); }

// --- EaseExponentialInOut ---

EaseExponentialInOut* EaseExponentialInOut::create(ActionInterval* action) { return createAction<EaseExponentialInOut>(action); }
EaseExponentialInOut* EaseExponentialInOut::clone() const { return EaseExponentialInOut::create(_inner->clone()); }
ActionEase* EaseExponentialInOut::reverse() const {
    ActionInterval* r = reversed(_inner);
    return r ? EaseExponentialInOut::create(r) : nullptr;
}
float EaseExponentialInOut::ease(float t) const { return easing::exponentialInOut(t); }

// --- EaseBackIn ---

EaseBackIn* EaseBackIn::create(ActionInterval* action) { return createAction<EaseBackIn>(action); }
EaseBackIn* EaseBackIn::clone() const { return EaseBackIn::create(_inner->clone()); }
ActionEase* EaseBackIn::reverse() const {
    ActionInterval* r = reversed(_inner);
    return r ? EaseBackOut::create(r) : nullptr;
}
// Whatever the curve gives between the ends reaches the inner action as is, so its update() has to
// cope with values outside 0 to 1 if the curve leaves that range.
float EaseBackIn::ease(float t) const { return easing::backIn(t); }

// --- EaseBackOut ---

EaseBackOut* EaseBackOut::create(ActionInterval* action) { return createAction<EaseBackOut>(action); }
EaseBackOut* EaseBackOut::clone() const { return EaseBackOut::create(_inner->clone()); }
ActionEase* EaseBackOut::reverse() const {
    ActionInterval* r = reversed(_inner);
    return r ? EaseBackIn::create(r) : nullptr;
}
float EaseBackOut::ease(float t) const { return easing::backOut(t); }

// --- EaseBackInOut ---

EaseBackInOut* EaseBackInOut::create(ActionInterval* action) { return createAction<EaseBackInOut>(action); }
EaseBackInOut* EaseBackInOut::clone() const { return EaseBackInOut::create(_inner->clone()); }
ActionEase* EaseBackInOut::reverse() const {
    ActionInterval* r = reversed(_inner);
    return r ? EaseBackInOut::create(r) : nullptr;
}
float EaseBackInOut::ease(float t) const { return easing::backInOut(t); }

// --- EaseBounceIn ---

EaseBounceIn* EaseBounceIn::create(ActionInterval* action) { return createAction<EaseBounceIn>(action); }
EaseBounceIn* EaseBounceIn::clone() const { return EaseBounceIn::create(_inner->clone()); }
ActionEase* EaseBounceIn::reverse() const {
    ActionInterval* r = reversed(_inner);
    return r ? EaseBounceOut::create(r) : nullptr;
}
float EaseBounceIn::ease(float t) const { return easing::bounceIn(t); }

// --- EaseBounceOut ---

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) { return createAction<EaseBounceOut>(action); }
EaseBounceOut* EaseBounceOut::clone() const { return EaseBounceOut::create(_inner->clone()); }
ActionEase* EaseBounceOut::reverse() const {
    ActionInterval* r = reversed(_inner);
    return r ? EaseBounceIn::create(r) : nullptr;
}
// With progress in 0 to 1, this is asked for values strictly between them, since update() handles
// both ends itself.
float EaseBounceOut::ease(float t) const { return easing::bounceOut(t); }

// --- EaseBounceInOut ---

EaseBounceInOut* EaseBounceInOut::create(ActionInterval* action) { return createAction<EaseBounceInOut>(action); }
EaseBounceInOut* EaseBounceInOut::clone() const { return EaseBounceInOut::create(_inner->clone()); }
ActionEase* EaseBounceInOut::reverse() const {
    ActionInterval* r = reversed(_inner);
    // Half way through, a symmetrical curve stands at 0.5 in both directions, so no counterpart
    // class is needed.
    return r ? EaseBounceInOut::create(r) : nullptr;
}
float EaseBounceInOut::ease(float t) const { return easing::bounceInOut(t); }

// --- EaseQuadraticIn ---

EaseQuadraticIn* EaseQuadraticIn::create(ActionInterval* action) { return createAction<EaseQuadraticIn>(action); }
// Copies the definition, not the progress: the clone has to be started before use.
EaseQuadraticIn* EaseQuadraticIn::clone() const { return EaseQuadraticIn::create(_inner->clone()); }
ActionEase* EaseQuadraticIn::reverse() const {
    ActionInterval* r = reversed(_inner);
    return r ? EaseQuadraticOut::create(r) : nullptr;
}
float EaseQuadraticIn::ease(float t) const { return easing::quadraticIn(t); }

// --- EaseQuadraticOut ---

EaseQuadraticOut* EaseQuadraticOut::create(ActionInterval* action) { return createAction<EaseQuadraticOut>(action); }
EaseQuadraticOut* EaseQuadraticOut::clone() const { return EaseQuadraticOut::create(_inner->clone()); }
ActionEase* EaseQuadraticOut::reverse() const {
    ActionInterval* r = reversed(_inner);
    // Nested eases reverse too: when the inner action is itself an ease, its own reverse()
    // supplies r, and both curves are turned.
    return r ? EaseQuadraticIn::create(r) : nullptr;
}
float EaseQuadraticOut::ease(float t) const { return easing::quadraticOut(t); }

// --- EaseQuadraticInOut ---

EaseQuadraticInOut* EaseQuadraticInOut::create(ActionInterval* action) { return createAction<EaseQuadraticInOut>(action); }
EaseQuadraticInOut* EaseQuadraticInOut::clone() const { return EaseQuadraticInOut::create(_inner->clone()); }
ActionEase* EaseQuadraticInOut::reverse() const {
    ActionInterval* r = reversed(_inner);
    return r ? EaseQuadraticInOut::create(r) : nullptr;
}
float EaseQuadraticInOut::ease(float t) const { return easing::quadraticInOut(t); }

// --- EaseCubicIn ---

EaseCubicIn* EaseCubicIn::create(ActionInterval* action) { return createAction<EaseCubicIn>(action); }
// Cloning goes down through nested eases, as an inner ease clones its own inner action in turn.
EaseCubicIn* EaseCubicIn::clone() const { return EaseCubicIn::create(_inner->clone()); }
ActionEase* EaseCubicIn::reverse() const {
    ActionInterval* r = reversed(_inner);
    return r ? EaseCubicOut::create(r) : nullptr;
}
float EaseCubicIn::ease(float t) const { return easing::cubicIn(t); }

// --- EaseCubicOut ---

EaseCubicOut* EaseCubicOut::create(ActionInterval* action) { return createAction<EaseCubicOut>(action); }
EaseCubicOut* EaseCubicOut::clone() const { return EaseCubicOut::create(_inner->clone()); }
ActionEase* EaseCubicOut::reverse() const {
    ActionInterval* r = reversed(_inner);
    return r ? EaseCubicIn::create(r) : nullptr;
}
float EaseCubicOut::ease(float t) const { return easing::cubicOut(t); }

// --- EaseCubicInOut ---

EaseCubicInOut* EaseCubicInOut::create(ActionInterval* action) { return createAction<EaseCubicInOut>(action); }
EaseCubicInOut* EaseCubicInOut::clone() const { return EaseCubicInOut::create(_inner->clone()); }
ActionEase* EaseCubicInOut::reverse() const {
    ActionInterval* r = reversed(_inner);
    return r ? EaseCubicInOut::create(r) : nullptr;
}
float EaseCubicInOut::ease(float t) const { return easing::cubicInOut(t); }

// --- EaseElasticIn ---

EaseElasticIn* EaseElasticIn::create(ActionInterval* action, float period) { return createAction<EaseElasticIn>(action, period); }
// The period goes along with the copy, and init() checks it again.
EaseElasticIn* EaseElasticIn::clone() const { return EaseElasticIn::create(_inner->clone(), _period); }
ActionEase* EaseElasticIn::reverse() const {
    ActionInterval* r = reversed(_inner);
    // The period is passed on unchanged, unlike the rate of EaseIn, which is inverted.
    return r ? EaseElasticOut::create(r, _period) : nullptr;
}
float EaseElasticIn::ease(float t) const { return easing::elasticIn(t, _period); }

// --- EaseElasticOut ---

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) { return createAction<EaseElasticOut>(action, period); }
EaseElasticOut* EaseElasticOut::clone() const { return EaseElasticOut::create(_inner->clone(), _period); }
ActionEase* EaseElasticOut::reverse() const {
    ActionInterval* r = reversed(_inner);
    return r ? EaseElasticIn::create(r, _period) : nullptr;
}
float EaseElasticOut::ease(float t) const { return easing::elasticOut(t, _period); }

// --- EaseElasticInOut ---

EaseElasticInOut* EaseElasticInOut::create(ActionInterval* action, float period) { return createAction<EaseElasticInOut>(action, period); }
EaseElasticInOut* EaseElasticInOut::clone() const { return EaseElasticInOut::create(_inner->clone(), _period); }
ActionEase* EaseElasticInOut::reverse() const {
    ActionInterval* r = reversed(_inner);
    // Both class and period stay, so just the inner action is turned round.
    return r ? EaseElasticInOut::create(r, _period) : nullptr;
}
// _period is above zero by the time this runs, as create() gives no object otherwise.
float EaseElasticInOut::ease(float t) const { return easing::elasticInOut(t, _period); }

}  // namespace eng
