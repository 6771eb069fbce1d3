#pragma once
// The seeded random source every system draws from, so that a headless run
// with the same seed repeats bit for bit.
#include <cstdint>

namespace eng {

class Random {
public:
    static void seed(uint64_t seed);
    static int range(int minInclusive, int maxExclusive);     // min when the range is empty
    static float range(float minInclusive, float maxInclusive);
    static float value();                                      // [0, 1]
    static uint32_t next();
};

}  // namespace eng
