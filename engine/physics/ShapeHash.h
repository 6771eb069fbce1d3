#pragma once
// Folds a collider's shape fields into one number, so the simulation can tell
// when a shape must be built again.
#include <cstdint>
#include <cstddef>
#include <cstring>
#include <functional>
#include <initializer_list>

namespace eng {

// A float's bits, both zeros alike (as they compare equal); cheaper than
// std::hash, which hashes the bytes. Signatures are checked every step.
// (memcpy, not std::bit_cast: the page's standard library lacks it.)
inline size_t floatKey(float v) {
    if (v == 0.0f) return 0;
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return size_t(bits);
}

// 64-bit FNV-1a, folded to size_t (32 bits in the page).
inline size_t shapeHash(std::initializer_list<float> values) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (float v : values) h = (h ^ uint64_t(floatKey(v))) * 0x100000001b3ull;
    return size_t(h);
}

}  // namespace eng
