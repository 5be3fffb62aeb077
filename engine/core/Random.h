#pragma once

#include <cstdint>

namespace eng {

// The pseudo-random generator the game seeds and reads, standing for the system library's
// rand. Deterministic for a given seed on every platform.
class Random {
public:
    static constexpr int kMax = 0x7fffffff;

    void seed(uint32_t s);
    // 0 .. kMax inclusive.
    int next();
    // [0, 1).
    float nextFloat();
    // [-1, 1], for particle variances.
    float nextMinus1To1() { return nextFloat() * 2.f - 1.f; }

private:
    uint64_t _state = 0x853c49e6748fea9bULL;
};

}  // namespace eng
