#pragma once
// Per-renderer overrides of material properties that do not copy the
// material: a tint on one bandit, a health bar's fill.
#include <map>
#include <string>

#include "engine/core/Math.h"

namespace eng {

class MaterialPropertyBlock {
public:
    void setFloat(const std::string& property, float value) { floats_[property] = value; }
    void setColor(const std::string& property, const Color& c) { vectors_[property] = c.vec(); }
    void setVector(const std::string& property, const Vec4& v) { vectors_[property] = v; }
    bool getFloat(const std::string& property, float& out) const;
    bool getVector(const std::string& property, Vec4& out) const;
    bool getColor(const std::string& property, Color& out) const;
    bool isEmpty() const { return floats_.empty() && vectors_.empty(); }
    void clear() {
        floats_.clear();
        vectors_.clear();
    }

private:
    std::map<std::string, float> floats_;
    std::map<std::string, Vec4> vectors_;
};

}  // namespace eng
