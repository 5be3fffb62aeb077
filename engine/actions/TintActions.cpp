/*
 * Moves a node's colour to a given colour or by signed amounts per channel. Both actions keep the
 * colour found in startWithTarget() and compute every update() from it, so rounding to whole
 * channel values does not add up over frames.
 */
#include "engine/actions/TintActions.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionCreate.h"
#include "engine/scene/Node.h"

namespace eng {

namespace {

uint8_t channel(float from, float delta, float t) {
    // Clamping comes before the conversion, since a float outside the range of uint8_t would
    // convert with undefined results. From 200 with delta 100, t = 0.5 gives 250 and t = 1 gives
    // 300, held at 255.
    return static_cast<uint8_t>(std::lround(std::clamp(from + delta * t, 0.f, 255.f)));
}

}  // namespace

// --- TintTo ---

TintTo* TintTo::create(double duration, const Color3B& color) { return createAction<TintTo>(duration, color); }
TintTo* TintTo::create(double duration, uint8_t r, uint8_t g, uint8_t b) {
    return createAction<TintTo>(duration, Color3B(r, g, b));
}

bool TintTo::init(double duration, const Color3B& color) {
    _to = color;
    return initWithDuration(duration);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

void TintTo::update(float t) {
    if (_target == nullptr) return;
    if (t == 1.f) {
        _target->setColor(_to);
        return;
    }
    // The difference is taken in float, so it can be negative: 200 to 50 is -150, and t = 0.5
    // gives 125.
    auto c = [t](uint8_t a, uint8_t b) {
        return channel(static_cast<float>(a), static_cast<float>(b) - static_cast<float>(a), t);
    };
    _target->setColor({c(_from.r, _to.r), c(_from.g, _to.g), c(_from.b, _to.b)});
}

TintTo* TintTo::clone() const { return TintTo::create(_duration, _to); }

// --- TintBy ---

TintBy* TintBy::create(double duration, int16_t dr, int16_t dg, int16_t db) {
    return createAction<TintBy>(duration, dr, dg, db);
}

bool TintBy::init(double duration, int16_t dr, int16_t dg, int16_t db) {
    _dr = dr;
    _dg = dg;
    _db = db;
    return initWithDuration(duration);
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

void TintBy::update(float t) {
    if (_target == nullptr) return;
    _target->setColor({channel(_from.r, _dr, t), channel(_from.g, _dg, t), channel(_from.b, _db, t)});
}

TintBy* TintBy::clone() const { return TintBy::create(_duration, _dr, _dg, _db); }
TintBy* TintBy::reverse() const {
    // Negating an int16_t yields an int, hence the casts. Clamping is not undone: 200 plus 100
    // stops at 255, and the reverse then ends at 155.
    return TintBy::create(_duration, static_cast<int16_t>(-_dr), static_cast<int16_t>(-_dg),
                          static_cast<int16_t>(-_db));
}

}  // namespace eng
