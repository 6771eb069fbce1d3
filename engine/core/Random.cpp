/*
 * One global state feeds every draw, so results depend on the seed and the order of calls.
 */
#include "engine/core/Random.h"

namespace eng {
namespace {
// PCG32: small, fast and the same on every platform.
uint64_t g_state = 0x853c49e6748fea9bULL;
const uint64_t kInc = 0xda3e39cb94b95bdbULL;
}  // namespace

void Random::seed(uint64_t s) {
    g_state = 0;
    next();
    g_state += s;
    next();
}

uint32_t Random::next() {
    uint64_t old = g_state;
    g_state = old * 6364136223846793005ULL + kInc;
    uint32_t xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = uint32_t(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::range(int a, int b) {
    if (b <= a) return a;
    // Widened first because b - a can overflow int: the full int range gives a span of 4294967295.
    uint64_t span = uint64_t(int64_t(b) - int64_t(a));
    return int(int64_t(a) + int64_t(next() % span));
}

// Keeps 24 bits, which a float holds exactly; 0xFFFFFF gives 1.0.
float Random::value() { return float(next() >> 8) / float((1u << 24) - 1); }

float Random::range(float a, float b) { return a + (b - a) * value(); }

}  // namespace eng
