#pragma once
// Folds a collider's shape fields into one number, so the simulation can tell
// when a shape must be built again.
#include <cstddef>
#include <functional>
#include <initializer_list>

namespace eng {

inline size_t shapeHash(std::initializer_list<float> values) {
    size_t h = 0xcbf29ce484222325ull;
    for (float v : values) h = (h ^ std::hash<float>{}(v)) * 0x100000001b3ull;
    return h;
}

}  // namespace eng
