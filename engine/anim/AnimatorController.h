#pragma once
// An animator graph, loaded from content/<path>.controller.json:
//   {"parameters": [{"name": "shot", "type": "Trigger"},
//                   {"name": "idleSpeed", "type": "Float", "default": 1}],
//    "layers": [{"name": "Base", "defaultState": "idle",
//      "states": [{"name": "idle", "clip": {...} or "anim/clips/idle",
//                  "speed": 1, "speedParameter": "idleSpeed",
//                  "behaviours": ["StateMashinBanditRiffle"],
//                  "transitions": [{"to": "shoot", "conditions": [{"parameter": "shot", "mode": "If"}],
//                                   "hasExitTime": false, "exitTime": 1, "duration": 0.1}]}],
//      "anyState": [{"to": "fear", "conditions": [...], "canTransitionToSelf": false}]}]}
// Condition modes: If, IfNot (bools and triggers), Greater, Less (numbers),
// Equals, NotEqual (whole numbers); "threshold" is the number compared with.
// Transition durations are in seconds and may be 0.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/ContentValue.h"
#include "engine/core/EnumNames.h"

namespace eng {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorCondition {
    int parameter = -1;  // index into the controller's parameters
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int destination = -1;  // state index in the layer
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;   // normalised time of the source state
    float duration = 0;   // seconds
    bool canTransitionToSelf = true;  // any-state transitions only
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;  // may be empty: the state then lasts 1 s and loops
    float speed = 1;
    int speedParameter = -1;  // a float parameter multiplying the speed
    std::vector<std::string> behaviours;
    std::vector<AnimatorTransition> transitions;
};

struct AnimatorLayer {
    std::string name;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyState;

    int stateIndex(const std::string& name) const;
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    int parameterIndex(const std::string& name) const;

    // Throws ContentError naming `where` and the bad entry.
    static std::shared_ptr<AnimatorController> fromJson(const Json& j, const std::string& where);
    // The Resources loader: content/<path>.controller.json; nullptr and a log line on failure.
    static std::shared_ptr<AnimatorController> load(const std::string& path);
};

}  // namespace eng

ENG_ENUM_NAMES(eng::AnimatorParameterType, "Float", "Int", "Bool", "Trigger")
ENG_ENUM_NAMES(eng::ConditionMode, "If", "IfNot", "Greater", "Less", "Equals", "NotEqual")
