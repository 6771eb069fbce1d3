/*
 * Looks up overrides by name in two maps; on a miss the getters return false and leave `out`
 * untouched, so a caller can fill it with a fallback value beforehand.
 */
#include "engine/render/MaterialPropertyBlock.h"

namespace eng {

bool MaterialPropertyBlock::getFloat(const std::string& p, float& out) const {
    auto it = floats_.find(p);
    if (it == floats_.end()) return false;
    out = it->second;
    return true;
}

bool MaterialPropertyBlock::getVector(const std::string& p, Vec4& out) const {
    auto it = vectors_.find(p);
    if (it == vectors_.end()) return false;
    out = it->second;
    return true;
}

bool MaterialPropertyBlock::getColor(const std::string& p, Color& out) const {
    Vec4 v;
    if (!getVector(p, v)) return false;
    out = {v.x, v.y, v.z, v.w};
    return true;
}

}  // namespace eng
