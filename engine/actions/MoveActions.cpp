/*
 * Moves a target along a line, with or without hops, by an offset or to a fixed point. Starting
 * records the target's position, and updates compute the new one from that record and the progress
 * rather than adding small steps. The relative moves also remember the position they last wrote,
 * which lets them tell outside movement from their own; the absolute ones overwrite it.
 */
#include "engine/actions/MoveActions.h"

#include <cmath>

#include "engine/actions/ActionCreate.h"
#include "engine/scene/Node.h"

namespace eng {

namespace {

// a -> b at t, landing exactly on b at t = 1.
Vec2 lerpExact(const Vec2& a, const Vec2& b, float t) { return t == 1.f ? b : a + (b - a) * t; }

}  // namespace

float jumpHeightAt(float t, float height, int jumps) {
    // The fraction within the current hop: with 2 jumps, t = 0.25 gives 0.5, the top of the first
    // hop. With 0 jumps it stays 0 and there is no height.
    float hop = std::fmod(t * static_cast<float>(jumps), 1.f);
    // fmod keeps the sign of its argument, and an easing curve can hand in t below 0; this brings
    // the fraction back to 0..1.
    if (hop < 0.f) hop += 1.f;
    // hop * (1 - hop) peaks at 0.25, so the factor 4 makes the peak equal to height.
    return height * 4.f * hop * (1.f - hop);
}

// --- MoveBy ---

MoveBy* MoveBy::create(double duration, const Vec2& delta) { return createAction<MoveBy>(duration, delta); }

bool MoveBy::init(double duration, const Vec2& delta) {
    _delta = delta;
    return initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both start equal, so the first update sees no outside movement unless something moved the
    // target in between.
    _start = _previous = target->getPosition();
}

void MoveBy::update(float t) {
    if (_target == nullptr) return;
    // Keep whatever moved the target since the last update.
    _start += _target->getPosition() - _previous;
    // With start 0 and delta 10, t = 0.5 writes 5. If the game then moves the target to 8, the
    // start becomes 3 and the move ends at 13.
    Vec2 p = _start + _delta * t;
    _target->setPosition(p);
    _previous = p;
}

MoveBy* MoveBy::clone() const { return MoveBy::create(_duration, _delta); }
MoveBy* MoveBy::reverse() const { return MoveBy::create(_duration, -_delta); }

// --- MoveTo ---

MoveTo* MoveTo::create(double duration, const Vec2& position) {
    return createAction<MoveTo>(duration, position);
}

bool MoveTo::init(double duration, const Vec2& position) {
    _end = position;
    return initWithDuration(duration);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}

void MoveTo::update(float t) {
    if (_target != nullptr) _target->setPosition(lerpExact(_start, _end, t));
}

MoveTo* MoveTo::clone() const { return MoveTo::create(_duration, _end); }

// --- JumpBy ---

JumpBy* JumpBy::create(double duration, const Vec2& delta, float height, int jumps) {
    return createAction<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(double duration, const Vec2& delta, float height, int jumps) {
    // Zero jumps is allowed and gives a plain slide; a negative count is refused.
    if (jumps < 0) return false;
    _delta = delta;
    _height = height;
    _jumps = jumps;
    return initWithDuration(duration);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = _previous = target->getPosition();
}

void JumpBy::update(float t) {
    if (_target == nullptr) return;
    // The last written position includes the hop height, so the hop itself is not mistaken for
    // outside movement.
    _start += _target->getPosition() - _previous;
    Vec2 p = _start + _delta * t + Vec2(0.f, jumpHeightAt(t, _height, _jumps));
    _target->setPosition(p);
    _previous = p;
}

JumpBy* JumpBy::clone() const { return JumpBy::create(_duration, _delta, _height, _jumps); }
// The height keeps its sign, so the way back hops upwards too.
JumpBy* JumpBy::reverse() const { return JumpBy::create(_duration, -_delta, _height, _jumps); }

// --- JumpTo ---

JumpTo* JumpTo::create(double duration, const Vec2& position, float height, int jumps) {
    return createAction<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::init(double duration, const Vec2& position, float height, int jumps) {
    if (jumps < 0) return false;
    _end = position;
    _height = height;
    _jumps = jumps;
    return initWithDuration(duration);
}

void JumpTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}

void JumpTo::update(float t) {
    if (_target == nullptr) return;
    Vec2 p = lerpExact(_start, _end, t);
    // Skipped at the end so that the target lands on _end unchanged.
    if (t != 1.f) p.y += jumpHeightAt(t, _height, _jumps);
    _target->setPosition(p);
}

JumpTo* JumpTo::clone() const { return JumpTo::create(_duration, _end, _height, _jumps); }

}  // namespace eng
