#pragma once
// Folds a collider's shape fields into one number, so the simulation can tell
// when a shape must be built again.
#include <bit>
#include <cstdint>
#include <cstddef>
#include <functional>
#include <initializer_list>

namespace eng {

// A float's bits, both zeros alike (as they compare equal); cheaper than
// std::hash, which hashes the bytes. Signatures are checked every step.
inline size_t floatKey(float v) { return v == 0.0f ? 0 : size_t(std::bit_cast<uint32_t>(v)); }

inline size_t shapeHash(std::initializer_list<float> values) {
    size_t h = 0xcbf29ce484222325ull;
    for (float v : values) h = (h ^ floatKey(v)) * 0x100000001b3ull;
    return h;
}

}  // namespace eng
