/*
 * Keeps keys in time order and blends between the two that surround a given time. The constructor
 * sorts, the factory methods go through it, and addKey inserts in place, so evaluate can rely on
 * the order for its binary search. The codec turns either JSON form of a key into a Keyframe and
 * passes the list to the constructor, so content may list its keys in any order.
 */
#include "engine/tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace eng {

// The sort is stable because keys that share a time make a jump, and their given order says which
// value comes first. Between other keys, evaluate at the shared time starts from the later of
// them.
AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
    // Two keys at one time would divide by zero, so the slope becomes 0.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::easeInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

// The new key goes after any with the same time, as the constructor's stable sort would place it.
// Indices of the keys behind it move up by one.
int AnimationCurve::addKey(const Keyframe& key) {
    auto it = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    return int(keys_.insert(it, key) - keys_.begin());
}

float AnimationCurve::evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (!(time > keys_.front().time)) return keys_.front().value;  // also NaN
    if (time >= keys_.back().time) return keys_.back().value;
    // The time is now strictly between the first and last key, so the search finds neither begin
    // nor end and the key before it exists.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    // An infinite tangent is a step: hold the left value.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    float s = (time - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    // Tangents are slopes per unit of time while s runs 0..1, hence the factor dt below. Keys (0,
    // 0) and (2, 4) with slopes of 2, at time 1: s is 0.5, the tangent terms cancel, and 0.5 * 4
    // gives 2.
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

namespace {
float number(const Json& j, LoadContext& ctx, const char* what) {
    if (!j.is_number()) ctx.fail(std::string("expected a number for ") + what);
    return j.get<float>();
}
}  // namespace

void FieldCodec<AnimationCurve>::read(const ContentValue& value, AnimationCurve& out, LoadContext& ctx) {
    const Json& j = value.json();
    const Json* keys = &j;
    if (j.is_object()) {
        if (!j.contains("keys")) ctx.fail("expected a curve: an array of keys or {\"keys\": [...]}");
        keys = &j["keys"];
    }
    if (!keys->is_array()) ctx.fail("expected a curve: an array of keys");
    std::vector<Keyframe> result;
    for (const Json& k : *keys) {
        Keyframe key;
        if (k.is_array()) {
            // The short form leaves both tangents at 0, so the curve eases in and out of such a
            // key and does not run straight through it.
            if (k.size() != 2 && k.size() != 4) ctx.fail("a curve key is [time, value] or [time, value, in, out]");
            key.time = number(k[0], ctx, "a key's time");
            key.value = number(k[1], ctx, "a key's value");
            if (k.size() == 4) {
                key.inTangent = number(k[2], ctx, "a key's in tangent");
                key.outTangent = number(k[3], ctx, "a key's out tangent");
            }
        } else if (k.is_object()) {
            if (!k.contains("time") || !k.contains("value")) ctx.fail("a curve key needs \"time\" and \"value\"");
            key.time = number(k["time"], ctx, "a key's time");
            key.value = number(k["value"], ctx, "a key's value");
            if (k.contains("inTangent")) key.inTangent = number(k["inTangent"], ctx, "a key's in tangent");
            if (k.contains("outTangent")) key.outTangent = number(k["outTangent"], ctx, "a key's out tangent");
        } else {
            ctx.fail("a curve key is [time, value] or an object");
        }
        result.push_back(key);
    }
    out = AnimationCurve(std::move(result));
}

}  // namespace eng
