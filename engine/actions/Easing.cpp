/*
 * Pure functions that map linear progress to eased progress; they keep no state, so calls can come
 * in any order. Input is not clamped, so callers keep t within 0 to 1. In-out curves split at the
 * midpoint, run each half on doubled time and scale it by one half, so the halves meet at 0.5.
 */
#include "engine/actions/Easing.h"

#include <cmath>

#include "engine/base/Geometry.h"

namespace eng::easing {

namespace {
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kHalfPi = kPi / 2.f;
}  // namespace

namespace {

// t^rate. Whole rates (the usual 2 and 3) are multiplied out: the general power function
// would cost most of a frame's easing.
float power(float t, float rate) {
    // (A whole rate is told by a cast, not by floor, which is a library call here.)
    const int whole = rate >= 1.f && rate <= 8.f ? static_cast<int>(rate) : 0;
    // A fractional rate fails this test: 2.5 truncates to 2, which differs, and goes to the power
    // function. The range check comes before the cast because converting an out-of-range float to
    // int is undefined.
    if (whole > 0 && static_cast<float>(whole) == rate) {
        double x = t, p = t;
        for (int n = whole; n > 1; --n) p *= x;
        return static_cast<float>(p);
    }
    return std::pow(t, rate);
}

// t^(1/rate), by the square and cube roots for those rates.
float root(float t, float rate) {
    if (rate == 1.f) return t;
    if (rate == 2.f) return std::sqrt(t);
    if (rate == 3.f) return std::cbrt(t);
    return std::pow(t, 1.f / rate);
}

}  // namespace

float rateIn(float t, float rate) { return power(t, rate); }
// The inverse of rateIn, not its mirror image: at t = 0.25 and rate 2 it gives 0.5, while
// quadraticOut gives 0.4375.
float rateOut(float t, float rate) { return root(t, rate); }
float rateInOut(float t, float rate) {
    t *= 2.f;
    if (t < 1.f) return 0.5f * power(t, rate);
    return 1.f - 0.5f * power(2.f - t, rate);
}

float quadraticIn(float t) { return t * t; }
float quadraticOut(float t) { return t * (2.f - t); }
float quadraticInOut(float t) {
    if (t < 0.5f) return 2.f * t * t;
    float u = 2.f - 2.f * t;
    return 1.f - u * u / 2.f;
}

float cubicIn(float t) { return t * t * t; }
float cubicOut(float t) {
    float u = 1.f - t;
    return 1.f - u * u * u;
}
float cubicInOut(float t) {
    if (t < 0.5f) return 4.f * t * t * t;
    float u = 2.f - 2.f * t;
    return 1.f - u * u * u / 2.f;
}

float sineIn(float t) { return 1.f - std::cos(t * kHalfPi); }
float sineOut(float t) { return std::sin(t * kHalfPi); }
float sineInOut(float t) { return -0.5f * (std::cos(kPi * t) - 1.f); }

// The formula alone gives 2^-10 at t = 0, about 0.001, so the exact zero needs its own case.
float exponentialIn(float t) { return t == 0.f ? 0.f : std::exp2(10.f * (t - 1.f)); }
float exponentialOut(float t) { return t == 1.f ? 1.f : 1.f - std::exp2(-10.f * t); }
float exponentialInOut(float t) {
    if (t == 0.f || t == 1.f) return t;
    if (t < 0.5f) return 0.5f * std::exp2(10.f * (2.f * t - 1.f));
    return 0.5f * (2.f - std::exp2(-10.f * (2.f * t - 1.f)));
}

// Negative until t reaches kBack / (kBack + 1), about 0.63.
float backIn(float t) { return t * t * ((kBack + 1.f) * t - kBack); }
float backOut(float t) {
    t -= 1.f;
    return t * t * ((kBack + 1.f) * t + kBack) + 1.f;
}
float backInOut(float t) {
    t *= 2.f;
    if (t < 1.f) return 0.5f * (t * t * ((kBackInOut + 1.f) * t - kBackInOut));
    t -= 2.f;
    return 0.5f * (t * t * ((kBackInOut + 1.f) * t + kBackInOut) + 2.f);
}

float elasticIn(float t, float period) {
    if (t == 0.f || t == 1.f) return t;
    // A quarter-period shift puts the sine at -1 when the shifted t is 0, so the curve arrives at
    // 1. The period is a divisor and must not be 0.
    float s = period / 4.f;
    t -= 1.f;
    return -std::exp2(10.f * t) * std::sin((t - s) * 2.f * kPi / period);
}
float elasticOut(float t, float period) {
    if (t == 0.f || t == 1.f) return t;
    float s = period / 4.f;
    return std::exp2(-10.f * t) * std::sin((t - s) * 2.f * kPi / period) + 1.f;
}
float elasticInOut(float t, float period) {
    if (t == 0.f || t == 1.f) return t;
    float s = period / 4.f;
    t = 2.f * t - 1.f;
    float wave = std::sin((t - s) * 2.f * kPi / period);
    if (t < 0.f) return -0.5f * std::exp2(10.f * t) * wave;
    return 0.5f * std::exp2(-10.f * t) * wave + 1.f;
}

float bounceOut(float t) {
    // k is 2.75 squared, so the first arc reaches 1 at t = 1 / 2.75. Each later parabola is
    // centred on its own dip and also peaks at 1: the second adds 0.25 to 0.75.
    constexpr float k = 7.5625f;
    if (t < 1.f / 2.75f) return k * t * t;
    if (t < 2.f / 2.75f) {
        t -= 1.5f / 2.75f;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return k * t * t + 0.984375f;
}
float bounceIn(float t) { return 1.f - bounceOut(1.f - t); }
float bounceInOut(float t) {
    if (t < 0.5f) return 0.5f * (1.f - bounceOut(1.f - 2.f * t));
    return 0.5f * bounceOut(2.f * t - 1.f) + 0.5f;
}

}  // namespace eng::easing
