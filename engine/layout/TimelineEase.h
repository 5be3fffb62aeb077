#pragma once

#include <string>

namespace eng {

// How a timeline segment moves from one key frame to the next. `Constant` holds the first
// key's value until the next key.
enum class TimelineEase {
    Linear,
    Constant,
    SineIn, SineOut, SineInOut,
    QuadIn, QuadOut, QuadInOut,
    CubicIn, CubicOut, CubicInOut,
    ExpoIn, ExpoOut, ExpoInOut,
    BackIn, BackOut, BackInOut,
    BounceIn, BounceOut, BounceInOut,
};

// Eased progress for t in [0, 1]; 0 and 1 map to themselves.
float applyTimelineEase(TimelineEase ease, float t);
// "linear", "constant", "sine_in", "quad_in_out", ...; false for an unknown name.
bool timelineEaseFromName(const std::string& name, TimelineEase& out);
// Every accepted name, comma separated (for error messages and documentation).
const char* timelineEaseNames();

}  // namespace eng
