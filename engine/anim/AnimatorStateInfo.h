#pragma once
// What an animator reports about a layer's state and clip.
#include <string>

namespace eng {

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0;  // whole loops plus the fraction of the current one
    float length = 0;          // clip seconds
    float speed = 1;           // the state's speed with its multiplier
    bool loop = false;
    bool valid = false;        // false: no controller, no such layer
    bool isName(const std::string& n) const { return valid && name == n; }
};

struct AnimatorClipInfo {
    std::string clipName;  // empty when the state has no clip
    float length = 0;
    float weight = 1;
};

}  // namespace eng
