/*
 * A xorshift64* generator whose whole state is one 64-bit number, so equal seeds give equal
 * sequences.
 */
#include "engine/core/Random.h"

namespace eng {

void Random::seed(uint32_t s) {
    _state = 0x853c49e6748fea9bULL ^ (static_cast<uint64_t>(s) * 0x9e3779b97f4a7c15ULL);
    // Shifts and xors never lead out of zero, so that state would yield only zeros.
    if (_state == 0) _state = 1;
    next();
}

int Random::next() {
    // xorshift64* with the top 31 bits taken.
    _state ^= _state >> 12;
    _state ^= _state << 25;
    _state ^= _state >> 27;
    uint64_t v = _state * 0x2545F4914F6CDD1DULL;
    return static_cast<int>(v >> 33);
}

float Random::nextFloat() { return static_cast<float>(next()) / (static_cast<float>(kMax) + 1.f); }

}  // namespace eng
