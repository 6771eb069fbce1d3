#pragma once
// A clip: name, length, loop flag, events at times and keyed bone rotations.
// File format (content/<path>.clip.json, or inline in a controller):
//   {"name": "rifle_shoot", "length": 0.8, "loop": false,
//    "events": [{"time": 0.1, "function": "effectShotPlay"},
//               {"time": 0.8, "function": "shotEnd", "arg": false}],
//    "bones": {"spine1": [[0, 0, 0, 0], [0.4, -10, 0, 0]]}}
// A bone key is [time, x, y, z]: local Euler degrees of the child of that name.
// An event's "arg" may be a whole number, a number, a string or true/false.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace eng {

struct AnimationEvent {
    float time = 0;
    std::string function;
    MessageArg arg;
};

struct BoneKey {
    float time = 0;
    Quat rotation{1, 0, 0, 0};
};

struct BoneTrack {
    std::string bone;
    std::vector<BoneKey> keys;  // sorted by time
};

class AnimationClip {
public:
    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<AnimationEvent> events;  // sorted by time
    std::vector<BoneTrack> tracks;

    // The track's rotation at a clip time (clamped to its keys).
    static Quat sample(const BoneTrack& track, float time);

    // Reads a clip; throws ContentError with `where` in the message on bad input.
    static std::shared_ptr<AnimationClip> fromJson(const Json& j, const std::string& where);
    // content/<path>.clip.json through Resources; nullptr and a log line on failure.
    static std::shared_ptr<AnimationClip> load(const std::string& path);
};

}  // namespace eng
