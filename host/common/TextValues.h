#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/Geometry.h"

namespace host {

// Strict readers for command-line and script values: the whole text must be the value.

// A decimal integer in [min, max].
std::optional<long long> parseInteger(const std::string& text, long long min, long long max);
// A finite decimal number.
std::optional<double> parseNumber(const std::string& text);
// The largest window side a host takes, in pixels.
constexpr int kMaxWindowSide = 8192;
// "WxH" with both sides whole pixels in [1, maxSide].
std::optional<eng::Size> parseWindowSize(const std::string& text, int maxSide = kMaxWindowSide);

}  // namespace host
