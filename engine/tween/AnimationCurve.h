#pragma once
// A keyframed curve: keys of time, value and in/out tangents, evaluated by
// cubic Hermite segments and clamped to the first and last key outside them.
// Content writes one as an array of keys, each [time, value] or
// [time, value, inTangent, outTangent] or {"time":..,"value":..,"inTangent":..,"outTangent":..}.
#include <vector>

#include "engine/core/Reflection.h"

namespace eng {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line between two keys (tangents set to the slope).
    static AnimationCurve linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Smooth start and end (flat tangents).
    static AnimationCurve easeInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve constant(float timeStart, float timeEnd, float value);

    // 0 for an empty curve; the single key's value for a one-key curve.
    float evaluate(float time) const;

    // Keeps keys sorted by time; returns the new key's index.
    int addKey(const Keyframe& key);
    const std::vector<Keyframe>& keys() const { return keys_; }
    size_t length() const { return keys_.size(); }
    bool empty() const { return keys_.empty(); }
    bool operator==(const AnimationCurve&) const = default;

private:
    std::vector<Keyframe> keys_;
};

template <> struct FieldCodec<AnimationCurve> {
    static void read(const ContentValue& j, AnimationCurve& out, LoadContext& ctx);
    static void copy(const AnimationCurve& s, AnimationCurve& d, const CloneMap&) { d = s; }
};

}  // namespace eng
