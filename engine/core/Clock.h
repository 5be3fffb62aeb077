#pragma once

#include <ctime>

namespace eng {

// The time of day the game sees, standing for the system library's time. Real by default;
// a fixed clock (tests, the headless host) starts at a set instant and advances only with
// the frames the engine runs.
class Clock {
public:
    // Seconds since the epoch, with fractions.
    double now() const;
    long long nowSeconds() const { return static_cast<long long>(now()); }
    // The local calendar date and time of now().
    std::tm localTime() const;

    void useRealTime();
    void setFixed(double epochSeconds);
    bool isFixed() const { return _fixed; }
    // Moves a fixed clock on; ignored by the real one.
    void advance(double seconds);

private:
    bool _fixed = false;
    double _fixedNow = 0;
};

}  // namespace eng
