#pragma once

namespace eng::easing {

// Easing curves: progress t in [0, 1] -> eased progress, 0 at 0 and 1 at 1. Back and elastic
// curves overshoot in between. Shared by the easing actions and by anything else that eases
// (timelines, for example).

// t^rate, t^(1/rate), and the in-out pair of halves of t^rate.
float rateIn(float t, float rate);
float rateOut(float t, float rate);
float rateInOut(float t, float rate);

float quadraticIn(float t);
float quadraticOut(float t);
float quadraticInOut(float t);
float cubicIn(float t);
float cubicOut(float t);
float cubicInOut(float t);

float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);

float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);

// Pulls back (by the usual 1.70158 overshoot) before going.
float backIn(float t);
float backOut(float t);
float backInOut(float t);

// Oscillates with the given period (0.3 is usual).
float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);

float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);

}  // namespace eng::easing
