/*
 * Turns clip JSON into an AnimationClip and computes a bone's rotation at a given time. load
 * fetches the text through Resources and hands it to fromJson, which checks the values and throws
 * on the first bad one; load turns a failure into a log line. Events and keys leave fromJson
 * sorted by time, and sample relies on that order for its binary search. A static initializer
 * registers load as the Resources loader for this type.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"

namespace eng {

namespace {
[[noreturn]] void bad(const std::string& where, const std::string& what) { throw ContentError(where + ": " + what); }

// A missing key gives the fallback, but a key of the wrong type throws: "length": "2" is an error,
// not a length of 1.
float number(const Json& j, const char* key, float fallback, const std::string& where) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number()) bad(where, std::string("\"") + key + "\" must be a number");
    return j[key].get<float>();
}

// Whole numbers are tested before numbers because is_number is true for both: 3 becomes an int,
// 3.5 a float. Null, arrays and objects give a default MessageArg.
MessageArg readArg(const Json& a) {
    if (a.is_boolean()) return a.get<bool>();
    if (a.is_number_integer()) return a.get<int>();
    if (a.is_number()) return a.get<float>();
    if (a.is_string()) return a.get<std::string>();
    return {};
}

[[maybe_unused]] const bool registered = [] {
    Resources::registerLoader<AnimationClip>([](const std::string& p) { return AnimationClip::load(p); });
    return true;
}();
}  // namespace

Quat AnimationClip::sample(const BoneTrack& track, float time) {
    const auto& k = track.keys;
    if (k.empty()) return Quat(1, 0, 0, 0);
    // Written as a negation so that a NaN time also lands on the first key.
    if (!(time > k.front().time)) return k.front().rotation;
    if (time >= k.back().time) return k.back().rotation;
    // The returns above leave time between the first and last key, so both neighbours exist. With
    // keys at 0 and 0.4 and time 0.1, f is 0.25.
    auto it = std::upper_bound(k.begin(), k.end(), time, [](float t, const BoneKey& key) { return t < key.time; });
    const BoneKey& b = *it;
    const BoneKey& a = *(it - 1);
    float span = b.time - a.time;
    float f = span > 0 ? (time - a.time) / span : 1.0f;
    return glm::slerp(a.rotation, b.rotation, f);
}

std::shared_ptr<AnimationClip> AnimationClip::fromJson(const Json& j, const std::string& where) {
    if (!j.is_object()) bad(where, "a clip must be an object");
    auto clip = std::make_shared<AnimationClip>();
    if (!j.contains("name") || !j["name"].is_string()) bad(where, "a clip needs a \"name\"");
    clip->name = j["name"].get<std::string>();
    std::string at = where + ", clip '" + clip->name + "'";
    clip->length = number(j, "length", 1, at);
    // Animator divides times by this length, so zero must not get through.
    if (!(clip->length > 0)) bad(at, "\"length\" must be above 0");
    if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) bad(at, "\"loop\" must be true or false");
        clip->loop = j["loop"].get<bool>();
    }
    if (j.contains("events")) {
        if (!j["events"].is_array()) bad(at, "\"events\" must be an array");
        for (const Json& e : j["events"]) {
            if (!e.is_object() || !e.contains("function") || !e["function"].is_string() ||
                e["function"].get<std::string>().empty())
                bad(at, "an event needs a \"function\" name");
            AnimationEvent ev;
            ev.function = e["function"].get<std::string>();
            ev.time = number(e, "time", 0, at);
            if (ev.time < 0 || ev.time > clip->length)
                bad(at, "event '" + ev.function + "' at " + std::to_string(ev.time) + " s lies outside the clip");
            if (e.contains("arg")) ev.arg = readArg(e["arg"]);
            clip->events.push_back(std::move(ev));
        }
        // Stable, so events at the same time keep the order the file lists them in.
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    if (j.contains("bones")) {
        if (!j["bones"].is_object()) bad(at, "\"bones\" must map bone names to keys");
        for (auto& [bone, keys] : j["bones"].items()) {
            if (!keys.is_array()) bad(at, "bone '" + bone + "': keys must be an array");
            BoneTrack track;
            track.bone = bone;
            for (const Json& k : keys) {
                if (!k.is_array() || k.size() != 4 || !std::all_of(k.begin(), k.end(), [](const Json& v) {
                        return v.is_number();
                    }))
                    bad(at, "bone '" + bone + "': a key is [time, x, y, z]");
                // Degrees become a quaternion once, here, so that sampling only has to
                // interpolate.
                track.keys.push_back({k[0].get<float>(), math::euler(k[1].get<float>(), k[2].get<float>(), k[3].get<float>())});
            }
            std::stable_sort(track.keys.begin(), track.keys.end(),
                             [](const BoneKey& a, const BoneKey& b) { return a.time < b.time; });
            // A bone with an empty key list gets no track, so Animator neither looks for it nor
            // rotates it.
            if (!track.keys.empty()) clip->tracks.push_back(std::move(track));
        }
    }
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::load(const std::string& path) {
    auto text = Resources::loadText(path, {".clip.json"});
    if (!text) return nullptr;
    try {
        return fromJson(Json::parse(*text), "clip '" + path + "'");
    } catch (const std::exception& e) {
        Debug::logError(std::string("Animation clip '") + path + "' is broken: " + e.what());
        return nullptr;
    }
}

}  // namespace eng
