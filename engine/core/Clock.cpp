/*
 * Answers from a stored instant when fixed and from the system clock otherwise; localTime() builds
 * on now(), so it follows the same mode.
 */
#include "engine/core/Clock.h"

#include <chrono>

namespace eng {

double Clock::now() const {
    if (_fixed) return _fixedNow;
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::tm Clock::localTime() const {
    // The cast drops the fraction: 12.9 becomes 12.
    std::time_t t = static_cast<std::time_t>(now());
    std::tm result{};
    localtime_r(&t, &result);
    return result;
}

void Clock::useRealTime() { _fixed = false; }

void Clock::setFixed(double epochSeconds) {
    _fixed = true;
    _fixedNow = epochSeconds;
}

void Clock::advance(double seconds) {
    if (_fixed) _fixedNow += seconds;
}

}  // namespace eng
