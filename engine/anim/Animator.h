#pragma once
// Plays an animator graph on its object: parameters, layers of states,
// transitions, clip events (sent as messages to the object's components by
// method name) and state behaviours. Clips turn the bones (children found by
// name) unless poses are switched off. Stepped by AnimatorSystem each frame.
//
// Content: {"type": "Animator", "controller": "anim/bandit", "speed": 1}
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {

class Animator : public Component {
public:
    Animator();
    ~Animator() override;

    std::shared_ptr<AnimatorController> controller;
    // 0 freezes the graph: no time passes, no events, no transitions.
    float speed = 1;
    bool applyPoses = true;
    // Steps with real time, so it runs through slow motion and time scale 0 (fades, menus).
    bool unscaledTime = false;

    // Switch to another graph at run time (states restart at their defaults).
    void setController(std::shared_ptr<AnimatorController> c);

    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;
    void setInteger(const std::string& name, int value);
    int getInteger(const std::string& name) const;
    void setFloat(const std::string& name, float value);
    float getFloat(const std::string& name) const;
    bool hasParameter(const std::string& name) const;

    // Jumps to the state (layer -1: the first layer that has it). From inside
    // an event or behaviour it takes effect when that callback returns.
    void play(const std::string& stateName, int layer = -1, float normalizedTime = 0);

    int layerCount() const;
    AnimatorStateInfo getCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo getNextAnimatorStateInfo(int layer) const;
    // The clip of the current state (the source state during a transition);
    // empty when the layer plays no clip.
    std::vector<AnimatorClipInfo> getCurrentAnimatorClipInfo(int layer) const;
    // Names without copies (asked every frame); "" when there is none.
    const std::string& currentStateName(int layer = 0) const;
    const std::string& currentClipName(int layer = 0) const;
    float normalizedTime(int layer = 0) const;
    bool isInTransition(int layer = 0) const;

    // One step of `dt` seconds (scaled by `speed`). AnimatorSystem calls it.
    void step(float dt);

    // Off for headless runs: graph logic and events run, bones stay put.
    static void setPosesEnabled(bool enabled);
    static bool posesEnabled();

    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    struct ParamValue {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct LayerRun {
        int state = -1;
        float time = 0;  // seconds into the state's clip, not wrapped
        bool entered = false;  // the state's enter callbacks have run
        int next = -1;   // destination during a transition
        float nextTime = 0;
        float transitionDuration = 0;
        float transitionElapsed = 0;
        std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours;  // per state
    };
    struct PendingPlay {
        int layer;
        int state;
        float normalizedTime;
    };
    struct BoneBinding {
        size_t track;
        Ref<Transform> bone;
    };
    enum class Hook { Enter, Update, Exit };

    void ensureBound() const;
    void bind();
    int paramIndex(const std::string& name, AnimatorParameterType type) const;
    float stateSpeed(int layer, int state) const;
    float clipLength(int layer, int state) const;
    AnimatorStateInfo stateInfo(int layer, int state, float time) const;
    // Each returns false when a callback destroyed or rebuilt the animator or
    // changed its states; the caller then stops what it was doing.
    bool enterDefaults();
    bool stepLayer(int layer, float dt);
    bool fireEvents(int layer, int state, float from, float to);
    bool callBehaviours(int layer, int state, float time, Hook hook);
    bool conditionsHold(const AnimatorTransition& t) const;
    void consumeTriggers(const AnimatorTransition& t);
    const AnimatorTransition* findTransition(int layer, float from, float to, float& crossing) const;
    bool exitPassed(const AnimatorTransition& t, float length, float from, float to, float& crossing) const;
    bool startTransition(int layer, const AnimatorTransition& t, float overflow);
    bool changeState(int layer, int state, float time);
    void flushPending();
    void applyPose();
    void bindBones();
    void warnOnce(const std::string& key, const std::string& line) const;

    mutable std::shared_ptr<AnimatorController> bound_;
    mutable std::vector<ParamValue> params_;
    mutable std::vector<LayerRun> layers_;
    std::vector<PendingPlay> pending_;
    std::vector<std::vector<std::vector<BoneBinding>>> bones_;  // layer, state, track
    uint64_t epoch_ = 0;  // bumps on every state change and rebind
    int callbackDepth_ = 0;
    bool flushing_ = false;
    bool bonesBound_ = false;
    bool wasDisabled_ = false;  // its object was hidden: start over when shown
    mutable std::unordered_set<std::string> warned_;
};

}  // namespace eng
