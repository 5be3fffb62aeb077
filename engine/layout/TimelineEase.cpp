/*
 * Maps linear progress between two key frames to eased progress, and ease names from layout files
 * to their enum values. Each family is written once as an "in" curve; the "out" form is that curve
 * turned round, 1 - in(1 - t), and the "in-out" form joins the two halves through inOut. Bounce is
 * the exception, being written as its "out" curve. A new ease needs an entry in the enum, the
 * switch, kNames and the text of timelineEaseNames.
 */
#include "engine/layout/TimelineEase.h"

#include <cmath>

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;

// Four parabola pieces that meet at 1, where the value touches its target. The later pieces dip to
// 0.75, 0.9375 and 0.984375 at their middles, so each bounce is smaller than the one before.
float bounceOut(float t) {
    if (t < 1.f / 2.75f) return 7.5625f * t * t;
    if (t < 2.f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// In-out from an "in" curve: the first half eased in, the second mirrored.
template <typename F>
float inOut(F in, float t) {
    // With quadIn, t = 0.25 gives in(0.5) * 0.5 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875. Both
    // halves meet at 0.5.
    return t < 0.5f ? in(t * 2.f) * 0.5f : 1.f - in((1.f - t) * 2.f) * 0.5f;
}

float sineIn(float t) { return 1.f - std::cos(t * kPi * 0.5f); }
float quadIn(float t) { return t * t; }
float cubicIn(float t) { return t * t * t; }
// The power alone would give 2^-10 at t = 0, about 0.001, so the start is set to exactly 0.
float expoIn(float t) { return t <= 0.f ? 0.f : std::exp2(10.f * (t - 1.f)); }
float backIn(float t) { return t * t * ((kBack + 1.f) * t - kBack); }
float bounceIn(float t) { return 1.f - bounceOut(1.f - t); }

struct Named {
    const char* name;
    TimelineEase ease;
};

const Named kNames[] = {
    {"linear", TimelineEase::Linear},         {"constant", TimelineEase::Constant},
    {"sine_in", TimelineEase::SineIn},        {"sine_out", TimelineEase::SineOut},
    {"sine_in_out", TimelineEase::SineInOut}, {"quad_in", TimelineEase::QuadIn},
    {"quad_out", TimelineEase::QuadOut},      {"quad_in_out", TimelineEase::QuadInOut},
    {"cubic_in", TimelineEase::CubicIn},      {"cubic_out", TimelineEase::CubicOut},
    {"cubic_in_out", TimelineEase::CubicInOut}, {"expo_in", TimelineEase::ExpoIn},
    {"expo_out", TimelineEase::ExpoOut},      {"expo_in_out", TimelineEase::ExpoInOut},
    {"back_in", TimelineEase::BackIn},        {"back_out", TimelineEase::BackOut},
    {"back_in_out", TimelineEase::BackInOut}, {"bounce_in", TimelineEase::BounceIn},
    {"bounce_out", TimelineEase::BounceOut},  {"bounce_in_out", TimelineEase::BounceInOut},
};

}  // namespace

float applyTimelineEase(TimelineEase ease, float t) {
    // Only the input is limited to the range 0 to 1; the back eases may still return values
    // outside it.
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    switch (ease) {
        case TimelineEase::Linear: return t;
        // Holds at 0 until the check above returns 1 at the end of the segment.
        case TimelineEase::Constant: return 0.f;
        case TimelineEase::SineIn: return sineIn(t);
        case TimelineEase::SineOut: return 1.f - sineIn(1.f - t);
        case TimelineEase::SineInOut: return inOut(sineIn, t);
        case TimelineEase::QuadIn: return quadIn(t);
        case TimelineEase::QuadOut: return 1.f - quadIn(1.f - t);
        case TimelineEase::QuadInOut: return inOut(quadIn, t);
        case TimelineEase::CubicIn: return cubicIn(t);
        case TimelineEase::CubicOut: return 1.f - cubicIn(1.f - t);
        case TimelineEase::CubicInOut: return inOut(cubicIn, t);
        case TimelineEase::ExpoIn: return expoIn(t);
        case TimelineEase::ExpoOut: return 1.f - expoIn(1.f - t);
        case TimelineEase::ExpoInOut: return inOut(expoIn, t);
        case TimelineEase::BackIn: return backIn(t);
        case TimelineEase::BackOut: return 1.f - backIn(1.f - t);
        case TimelineEase::BackInOut: return inOut(backIn, t);
        case TimelineEase::BounceIn: return bounceIn(t);
        case TimelineEase::BounceOut: return bounceOut(t);
        case TimelineEase::BounceInOut: return inOut(bounceIn, t);
    }
    return t;
}

// The match is exact, including case. `out` is left untouched when the name is unknown.
bool timelineEaseFromName(const std::string& name, TimelineEase& out) {
    for (const Named& n : kNames)
        if (name == n.name) {
            out = n.ease;
            return true;
        }
    return false;
}

const char* timelineEaseNames() {
    return "linear, constant, sine_in, sine_out, sine_in_out, quad_in, quad_out, quad_in_out, cubic_in, "
           "cubic_out, cubic_in_out, expo_in, expo_out, expo_in_out, back_in, back_out, back_in_out, "
           "bounce_in, bounce_out, bounce_in_out";
}

}  // namespace eng
