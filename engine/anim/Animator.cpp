/*
 * Plays an animator graph: each layer runs one state, or two while blending, firing clip events,
 * calling state behaviours and rotating bones. step enters the default states, advances the layers
 * in turn, lets each look for a transition, then writes the pose. Events and behaviours run code
 * that may call play, swap the controller or destroy the animator in mid-step. So a play made
 * inside a callback waits in pending_, epoch_ rises with each bind and state change, and a life
 * token is checked after callbacks; a false return tells the caller to stop working on that layer.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatorSystem.h"
#include "engine/anim/StateBehaviourRegistry.h"
#include "engine/core/Content.h"
#include "engine/core/Debug.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace eng {

ENG_COMPONENT(Animator) {
    t.field("controller", &Animator::controller);
    t.field("speed", &Animator::speed);
    t.field("applyPoses", &Animator::applyPoses);
    t.field("unscaledTime", &Animator::unscaledTime);
}

namespace {
bool gPosesEnabled = true;
// A state entered at time t starts just before it, so events at t fire.
constexpr float kEntryEpsilon = 1e-6f;
// Bounds the work of one frame that jumps far ahead on a very short clip.
constexpr int kMaxLoopPassesPerFrame = 64;
// Stops a ring of instant transitions whose conditions all hold from looping forever within one
// frame.
constexpr int kMaxTransitionsPerFrame = 8;

// Depth first: a child's whole subtree is searched before its next sibling, so of two bones with
// the same name the first in that order wins. The root itself is never matched.
Transform* findBone(Transform& root, const std::string& name) {
    for (Transform* c : root.children()) {
        if (c->gameObject().name() == name) return c;
        if (Transform* deeper = findBone(*c, name)) return deeper;
    }
    return nullptr;
}
}  // namespace

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::setPosesEnabled(bool enabled) { gPosesEnabled = enabled; }
bool Animator::posesEnabled() { return gPosesEnabled; }

void Animator::awake() { ensureBound(); }

void Animator::onEnable() {
    // A window hidden and shown again plays from its entry state with fresh
    // parameters; switching only the animator off and on pauses it.
    if (wasDisabled_) {
        wasDisabled_ = false;
        bind();
    }
    if (auto* sys = World::get().system<AnimatorSystem>()) sys->add(this);
}

// True only when the object itself or a parent went inactive; onEnable then rebinds. With just
// this component switched off the object is still active, and the layers keep their states and
// times.
void Animator::onDisable() {
    wasDisabled_ = !gameObject().activeInHierarchy();
    if (auto* sys = World::get().system<AnimatorSystem>()) sys->remove(this);
}

void Animator::setController(std::shared_ptr<AnimatorController> c) {
    controller = std::move(c);
    ensureBound();
}

// controller is also a reflected field and can change without setController, so callers compare it
// with bound_ here and rebind on a difference. The cast lets const getters do this too.
void Animator::ensureBound() const {
    if (bound_ != controller) const_cast<Animator*>(this)->bind();
}

// Drops all run state and starts the graph from its defaults. Without a controller the lists stay
// empty, so layer queries fall out at their range checks.
void Animator::bind() {
    bound_ = controller;
    ++epoch_;
    params_.clear();
    layers_.clear();
    pending_.clear();
    bones_.clear();
    bonesBound_ = false;
    if (!bound_) return;
    for (const auto& p : bound_->parameters) params_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    layers_.resize(bound_->layers.size());
    for (size_t l = 0; l < bound_->layers.size(); ++l) {
        const AnimatorLayer& layer = bound_->layers[l];
        LayerRun& run = layers_[l];
        run.state = layer.defaultState;
        run.time = -kEntryEpsilon;
        run.behaviours.resize(layer.states.size());
        for (size_t s = 0; s < layer.states.size(); ++s)
            for (const std::string& b : layer.states[s].behaviours) {
                auto inst = StateBehaviourRegistry::create(b);
                if (inst) run.behaviours[s].push_back(std::move(inst));
                else warnOnce("behaviour " + b, "unknown state behaviour '" + b + "'");
            }
    }
}

// warned_ remembers the key even across a rebind, so a bad call repeated every frame is reported
// once.
void Animator::warnOnce(const std::string& key, const std::string& what) const {
    if (!warned_.insert(key).second) return;
    // A graph, state, parameter, bone or event receiver the content lacks.
    if (Content::strict()) Content::missing(&gameObject(), "Animator: " + what);
    else Debug::logWarning("" + what);
}

// ---- parameters -------------------------------------------------------------

int Animator::paramIndex(const std::string& n, AnimatorParameterType type) const {
    // Returns -1 for a missing graph, an unknown name or a wrong type; setters then do nothing and
    // getters give false or 0.
    ensureBound();
    if (!bound_) {
        warnOnce("no controller", "no animator graph");
        return -1;
    }
    int i = bound_->parameterIndex(n);
    if (i < 0) {
        warnOnce("param " + n, "parameter '" + n + "' does not exist");
        return -1;
    }
    if (bound_->parameters[size_t(i)].type != type) {
        warnOnce("type " + n, "parameter '" + n + "' is not a " +
                                  enumNames<AnimatorParameterType>()[size_t(type)]);
        return -1;
    }
    return i;
}

// A trigger uses the same b as a bool. It stays set until a transition that tests it is taken,
// resetTrigger clears it or the graph is bound again.
void Animator::setTrigger(const std::string& n) {
    int i = paramIndex(n, AnimatorParameterType::Trigger);
    if (i >= 0) params_[size_t(i)].b = true;
}
void Animator::resetTrigger(const std::string& n) {
    int i = paramIndex(n, AnimatorParameterType::Trigger);
    if (i >= 0) params_[size_t(i)].b = false;
}
void Animator::setBool(const std::string& n, bool v) {
    int i = paramIndex(n, AnimatorParameterType::Bool);
    if (i >= 0) params_[size_t(i)].b = v;
}
bool Animator::getBool(const std::string& n) const {
    int i = paramIndex(n, AnimatorParameterType::Bool);
    return i >= 0 && params_[size_t(i)].b;
}
void Animator::setInteger(const std::string& n, int v) {
    int i = paramIndex(n, AnimatorParameterType::Int);
    if (i >= 0) params_[size_t(i)].i = v;
}
int Animator::getInteger(const std::string& n) const {
    int i = paramIndex(n, AnimatorParameterType::Int);
    return i >= 0 ? params_[size_t(i)].i : 0;
}
void Animator::setFloat(const std::string& n, float v) {
    int i = paramIndex(n, AnimatorParameterType::Float);
    if (i >= 0) params_[size_t(i)].f = v;
}
float Animator::getFloat(const std::string& n) const {
    int i = paramIndex(n, AnimatorParameterType::Float);
    return i >= 0 ? params_[size_t(i)].f : 0.0f;
}
bool Animator::hasParameter(const std::string& n) const {
    ensureBound();
    return bound_ && bound_->parameterIndex(n) >= 0;
}

// ---- reports ------------------------------------------------------------------

int Animator::layerCount() const {
    ensureBound();
    return int(layers_.size());
}

// A state without a clip counts as 1 s long, which gives its exit times and normalized time a
// scale.
float Animator::clipLength(int layer, int state) const {
    const auto& clip = bound_->layers[size_t(layer)].states[size_t(state)].clip;
    return clip ? clip->length : 1.0f;
}

// The parameter is read at each call, so a change takes effect at once. A speed of 2 with a
// parameter of 0.5 gives 1; a negative index means no parameter.
float Animator::stateSpeed(int layer, int state) const {
    const AnimatorState& s = bound_->layers[size_t(layer)].states[size_t(state)];
    float mul = s.speedParameter >= 0 ? params_[size_t(s.speedParameter)].f : 1.0f;
    return s.speed * mul;
}

AnimatorStateInfo Animator::stateInfo(int layer, int state, float time) const {
    AnimatorStateInfo info;
    if (!bound_ || layer < 0 || layer >= int(layers_.size()) || state < 0) return info;
    const AnimatorState& s = bound_->layers[size_t(layer)].states[size_t(state)];
    info.valid = true;
    info.name = s.name;
    info.length = clipLength(layer, state);
    info.loop = s.clip ? s.clip->loop : true;
    info.speed = stateSpeed(layer, state);
    // The entry time lies just below 0, hence the clamp. The result keeps counting over loops: 2.5
    // s into a 1 s clip is 2.5, not 0.5.
    info.normalizedTime = std::max(0.0f, time) / info.length;
    return info;
}

AnimatorStateInfo Animator::getCurrentAnimatorStateInfo(int layer) const {
    ensureBound();
    if (layer < 0 || layer >= int(layers_.size())) return {};
    return stateInfo(layer, layers_[size_t(layer)].state, layers_[size_t(layer)].time);
}

AnimatorStateInfo Animator::getNextAnimatorStateInfo(int layer) const {
    ensureBound();
    if (layer < 0 || layer >= int(layers_.size()) || layers_[size_t(layer)].next < 0) return {};
    return stateInfo(layer, layers_[size_t(layer)].next, layers_[size_t(layer)].nextTime);
}

std::vector<AnimatorClipInfo> Animator::getCurrentAnimatorClipInfo(int layer) const {
    ensureBound();
    std::vector<AnimatorClipInfo> out;
    if (layer < 0 || layer >= int(layers_.size())) return out;
    const LayerRun& run = layers_[size_t(layer)];
    const auto& clip = bound_->layers[size_t(layer)].states[size_t(run.state)].clip;
    if (!clip) return out;
    float w = 1;
    if (run.next >= 0 && run.transitionDuration > 0)
        w = 1 - std::clamp(run.transitionElapsed / run.transitionDuration, 0.0f, 1.0f);
    out.push_back({clip->name, clip->length, w});
    return out;
}

namespace {
const std::string kNoName;
}

const std::string& Animator::currentStateName(int layer) const {
    ensureBound();
    if (!bound_ || layer < 0 || layer >= int(layers_.size())) return kNoName;
    const int state = layers_[size_t(layer)].state;
    return state < 0 ? kNoName : bound_->layers[size_t(layer)].states[size_t(state)].name;
}

const std::string& Animator::currentClipName(int layer) const {
    ensureBound();
    if (layer < 0 || layer >= int(layers_.size())) return kNoName;
    const LayerRun& run = layers_[size_t(layer)];
    const auto& clip = bound_->layers[size_t(layer)].states[size_t(run.state)].clip;
    return clip ? clip->name : kNoName;
}

float Animator::normalizedTime(int layer) const { return getCurrentAnimatorStateInfo(layer).normalizedTime; }

bool Animator::isInTransition(int layer) const {
    ensureBound();
    return layer >= 0 && layer < int(layers_.size()) && layers_[size_t(layer)].next >= 0;
}

// ---- playing ------------------------------------------------------------------

void Animator::play(const std::string& stateName, int layer, float normalizedTime) {
    ensureBound();
    if (!bound_) {
        warnOnce("no controller", "no animator graph");
        return;
    }
    int found = -1, state = -1;
    for (int l = 0; l < int(bound_->layers.size()); ++l) {
        if (layer >= 0 && l != layer) continue;
        state = bound_->layers[size_t(l)].stateIndex(stateName);
        if (state >= 0) {
            found = l;
            break;
        }
    }
    if (found < 0) {
        warnOnce("state " + stateName, "no state '" + stateName + "'");
        return;
    }
    pending_.push_back({found, state, std::max(0.0f, normalizedTime)});
    // From inside a callback the switch waits until the callback returns.
    if (callbackDepth_ == 0) flushPending();
}

void Animator::flushPending() {
    // Hooks run by changeState can call play again. Those calls only add to pending_ and the loop
    // below picks them up, so switches do not nest.
    if (flushing_) return;
    flushing_ = true;
    auto life = lifeToken();
    int guard = 0;
    while (!pending_.empty()) {
        // Two states whose enter hooks play each other would never empty the queue; after 16
        // passes the rest is dropped.
        if (++guard > 16) {
            Debug::logWarning("states keep playing each other; stopped");
            pending_.clear();
            break;
        }
        PendingPlay p = pending_.front();
        pending_.erase(pending_.begin());
        if (p.layer >= int(layers_.size())) continue;
        LayerRun& run = layers_[size_t(p.layer)];
        run.entered = true;  // a play before the first step replaces the default's entry
        float time = p.normalizedTime * clipLength(p.layer, p.state);
        changeState(p.layer, p.state, time);
        if (life.expired()) return;
    }
    flushing_ = false;
}

bool Animator::callBehaviours(int layer, int state, float time, Hook hook) {
    // True means the layer is as the caller left it; false means the animator died, the graph was
    // swapped or some layer changed state.
    if (layers_[size_t(layer)].behaviours[size_t(state)].empty()) return true;
    auto life = lifeToken();
    uint64_t epoch = epoch_;
    AnimatorStateInfo info = stateInfo(layer, state, time);
    auto& list = layers_[size_t(layer)].behaviours[size_t(state)];
    for (size_t i = 0; i < list.size(); ++i) {
        ++callbackDepth_;
        StateMachineBehaviour* b = list[i].get();
        if (hook == Hook::Enter) b->onStateEnter(*this, info, layer);
        else if (hook == Hook::Update) b->onStateUpdate(*this, info, layer);
        else b->onStateExit(*this, info, layer);
        // Checked before the counter, which is a member of an animator that may just have been
        // destroyed.
        if (life.expired()) return false;
        --callbackDepth_;
        if (bound_ != controller || layers_.size() <= size_t(layer)) return false;
        // Once the outermost callback is back, the plays it asked for run, unless a flush is
        // already under way. A switch raises epoch_ and so ends this loop.
        if (callbackDepth_ == 0 && !pending_.empty()) flushPending();
        if (life.expired() || epoch != epoch_) return false;
    }
    return true;
}

// The layer moves to the new state before any hook runs, so an exit hook that asks for the current
// state gets the new one, while its info argument describes the old.
bool Animator::changeState(int layer, int state, float time) {
    auto life = lifeToken();
    LayerRun& run = layers_[size_t(layer)];
    // Both are kept because a play can cut a blend short; the destination already entered and then
    // the source each get an exit.
    int old = run.state, oldNext = run.next;
    float oldTime = run.time, oldNextTime = run.nextTime;
    run.next = -1;
    run.state = state;
    run.time = time - kEntryEpsilon;
    ++epoch_;
    uint64_t epoch = epoch_;
    // Exit what was playing, then enter the new state.
    if (oldNext >= 0 && !callBehaviours(layer, oldNext, oldNextTime, Hook::Exit)) return false;
    if (old >= 0 && !callBehaviours(layer, old, oldTime, Hook::Exit)) return false;
    if (life.expired() || epoch != epoch_) return false;
    return callBehaviours(layer, state, time, Hook::Enter);
}

bool Animator::enterDefaults() {
    auto life = lifeToken();
    for (size_t l = 0; l < layers_.size(); ++l) {
        if (layers_[l].entered) continue;
        // Marked before the hook, so nothing started from inside it enters the default a second
        // time.
        layers_[l].entered = true;
        uint64_t epoch = epoch_;
        if (!callBehaviours(int(l), layers_[l].state, 0, Hook::Enter)) return false;
        if (life.expired() || epoch != epoch_) return false;
    }
    return true;
}

bool Animator::fireEvents(int layer, int state, float from, float to) {
    const auto& clip = bound_->layers[size_t(layer)].states[size_t(state)].clip;
    if (!clip || clip->events.empty() || !(to > from)) return true;
    auto keep = clip;  // a callback may swap the graph
    const float len = keep->length;
    long first = 0, last = 0;
    if (keep->loop) {
        // Passes of the clip touched by the span. With a 1 s clip, 0.9 to 2.2 covers passes 0 to
        // 2, and an event at 0.5 fires once, at 1.5. A clip that does not loop has pass 0 alone.
        first = std::max(0L, long(std::floor(from / len)));
        last = long(std::floor(to / len));
        // Keeps the latest 64 passes: for a span from pass 0 to pass 100, first moves up to 37.
        if (last - first >= kMaxLoopPassesPerFrame) first = last - kMaxLoopPassesPerFrame + 1;
    }
    auto life = lifeToken();
    uint64_t epoch = epoch_;
    for (long k = first; k <= last; ++k)
        for (const AnimationEvent& ev : keep->events) {
            float at = float(k) * len + ev.time;
            // Open at from and closed at to, so an event on the border between two steps fires
            // once.
            if (!(at > from && at <= to)) continue;
            ++callbackDepth_;
            bool handled = sendMessage(gameObject(), ev.function, ev.arg);
            if (life.expired()) return false;
            --callbackDepth_;
            if (!handled)
                warnOnce("event " + ev.function, "event '" + ev.function +
                                                     "' of clip '" + keep->name + "' has no receiver");
            if (callbackDepth_ == 0 && !pending_.empty()) flushPending();
            if (life.expired() || epoch != epoch_ || bound_ != controller) return false;
        }
    return true;
}

bool Animator::conditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const ParamValue& v = params_[size_t(c.parameter)];
        bool isInt = bound_->parameters[size_t(c.parameter)].type == AnimatorParameterType::Int;
        // Greater and Less compare as floats for both number types. The equality tests round the
        // threshold instead, so a threshold of 1.9 matches 2.
        float num = isInt ? float(v.i) : v.f;
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If: ok = v.b; break;
            case ConditionMode::IfNot: ok = !v.b; break;
            case ConditionMode::Greater: ok = num > c.threshold; break;
            case ConditionMode::Less: ok = num < c.threshold; break;
            case ConditionMode::Equals: ok = v.i == int(std::lround(c.threshold)); break;
            case ConditionMode::NotEqual: ok = v.i != int(std::lround(c.threshold)); break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::consumeTriggers(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions)
        if (bound_->parameters[size_t(c.parameter)].type == AnimatorParameterType::Trigger)
            params_[size_t(c.parameter)].b = false;
}

// Tells whether the exit point lies in this step's span, and at which clip time, in crossing.
// Without an exit time the answer is yes at the end of the span, which leaves no overflow.
bool Animator::exitPassed(const AnimatorTransition& t, float length, float from, float to, float& crossing) const {
    crossing = to;
    if (!t.hasExitTime) return true;
    float at;
    if (t.exitTime < 1) {
        // Below 1 the exit comes round again on every loop.
        long k = std::max(0L, long(std::floor(from / length - t.exitTime)) + 1);
        // The next exit after from: a 2 s clip with exit time 0.75 leaves at 1.5, 3.5 and so on,
        // so a from of 1.6 gives k = 1 and 3.5. The line below covers rounding that lands on or
        // before from.
        at = (float(k) + t.exitTime) * length;
        if (at <= from) at += length;
    } else {
        // From 1 upwards there is a single exit point, so conditions that fail in that step are
        // not asked again until the state is restarted.
        at = t.exitTime * length;
    }
    if (!(at > from && at <= to)) return false;
    crossing = at;
    return true;
}

// Any-state transitions come before the state's own, each in list order, and the first that passes
// wins. crossing is written by failed tests too, so it means something only with a non-null
// result.
const AnimatorTransition* Animator::findTransition(int layer, float from, float to, float& crossing) const {
    const AnimatorLayer& L = bound_->layers[size_t(layer)];
    const LayerRun& run = layers_[size_t(layer)];
    const float len = clipLength(layer, run.state);
    for (const AnimatorTransition& t : L.anyState) {
        // Without this, a condition that stays true would restart the destination over and over.
        if (!t.canTransitionToSelf && t.destination == run.state) continue;
        if (exitPassed(t, len, from, to, crossing) && conditionsHold(t)) return &t;
    }
    for (const AnimatorTransition& t : L.states[size_t(run.state)].transitions)
        if (exitPassed(t, len, from, to, crossing) && conditionsHold(t)) return &t;
    return nullptr;
}

bool Animator::startTransition(int layer, const AnimatorTransition& t, float overflow) {
    // Cleared before any hook runs, so one setTrigger starts one transition and a hook that sets
    // the trigger again is not undone.
    consumeTriggers(t);
    LayerRun& run = layers_[size_t(layer)];
    if (t.duration <= 0) {
        if (!changeState(layer, t.destination, 0)) return false;
        // The time past the exit point belongs to the new state.
        LayerRun& now = layers_[size_t(layer)];
        // overflow is in seconds and the clip advances at the new state's speed: 0.05 s left at
        // speed 2 moves it 0.1 s in, firing the events it passes.
        float speedNew = stateSpeed(layer, t.destination);
        float ahead = overflow * speedNew;
        if (ahead > 0) {
            float from = now.time;
            now.time += ahead;
            return fireEvents(layer, t.destination, from, now.time);
        }
        return true;
    }
    // With a duration the source stays current and keeps running. The destination is entered now,
    // while the source's exit waits for the end of the blend in stepLayer.
    run.next = t.destination;
    run.nextTime = overflow * stateSpeed(layer, t.destination) - kEntryEpsilon;
    run.transitionDuration = t.duration;
    run.transitionElapsed = 0;
    ++epoch_;
    return callBehaviours(layer, t.destination, 0, Hook::Enter);
}

bool Animator::stepLayer(int layer, float dt) {
    auto life = lifeToken();
    uint64_t epoch = epoch_;
    LayerRun* run = &layers_[size_t(layer)];
    // While a blend runs no transition is looked for; it takes a play or a rebind to break it off.
    // Both states advance at their own speeds and fire their own events.
    if (run->next >= 0) {
        float from = run->time;
        run->time += dt * stateSpeed(layer, run->state);
        float nextFrom = run->nextTime;
        run->nextTime += dt * stateSpeed(layer, run->next);
        run->transitionElapsed += dt;
        int src = run->state, dst = run->next;
        if (!fireEvents(layer, src, from, run->time)) return false;
        if (!fireEvents(layer, dst, nextFrom, layers_[size_t(layer)].nextTime)) return false;
        if (!callBehaviours(layer, src, layers_[size_t(layer)].time, Hook::Update)) return false;
        if (!callBehaviours(layer, dst, layers_[size_t(layer)].nextTime, Hook::Update)) return false;
        run = &layers_[size_t(layer)];
        if (run->transitionElapsed < run->transitionDuration) return true;
        // Done blending: the source leaves, the destination carries on.
        run->state = dst;
        // The destination keeps the time gained during the blend, and gets no second enter.
        run->time = run->nextTime;
        run->next = -1;
        ++epoch_;
        return callBehaviours(layer, src, from, Hook::Exit);
    }
    float from = run->time;
    run->time += dt * stateSpeed(layer, run->state);
    float to = run->time;
    int state = run->state;
    if (!fireEvents(layer, state, from, to)) return false;
    if (!callBehaviours(layer, state, to, Hook::Update)) return false;
    if (life.expired() || epoch != epoch_) return false;
    for (int n = 0; n < kMaxTransitionsPerFrame; ++n) {
        float crossing = 0;
        const AnimatorTransition* t = findTransition(layer, from, to, crossing);
        if (!t) break;
        float speedNow = stateSpeed(layer, layers_[size_t(layer)].state);
        // Clip time past the exit point, turned back into seconds: to 2.1, crossing 2.0 and speed
        // 2 leave 0.05. The test also avoids dividing by a speed of 0.
        float overflow = speedNow > 0 ? (to - crossing) / speedNow : 0.0f;
        bool blending = t->duration > 0;
        if (!startTransition(layer, *t, std::max(0.0f, overflow))) return false;
        if (blending) break;
        // An instant switch: the new state may leave at once too.
        from = -kEntryEpsilon;
        to = layers_[size_t(layer)].time;
        epoch = epoch_;
    }
    return true;
}

void Animator::step(float dt) {
    ensureBound();
    // Speed 0 freezes states, events and pose alike; a NaN in either value also stops here.
    if (!bound_ || !(speed > 0) || !(dt > 0)) return;
    auto life = lifeToken();
    enterDefaults();
    if (life.expired() || bound_ != controller) return;
    const float d = dt * speed;
    for (size_t l = 0; l < layers_.size(); ++l) {
        // false: a callback changed this layer's state; the next layer goes on.
        stepLayer(int(l), d);
        if (life.expired() || bound_ != controller) return;
    }
    if (applyPoses && gPosesEnabled) applyPose();
}

// ---- poses --------------------------------------------------------------------

void Animator::bindBones() {
    // Runs at the first pose after a bind, which saves the name search on later frames. A bone
    // created afterwards is not found until the graph is bound again.
    bonesBound_ = true;
    bones_.clear();
    if (!bound_) return;
    bones_.resize(bound_->layers.size());
    for (size_t l = 0; l < bound_->layers.size(); ++l) {
        const auto& states = bound_->layers[l].states;
        bones_[l].resize(states.size());
        for (size_t s = 0; s < states.size(); ++s) {
            if (!states[s].clip) continue;
            const auto& tracks = states[s].clip->tracks;
            for (size_t k = 0; k < tracks.size(); ++k) {
                Transform* bone = findBone(transform(), tracks[k].bone);
                if (bone) bones_[l][s].push_back({k, bone});
                else warnOnce("bone " + tracks[k].bone, "no bone '" + tracks[k].bone + "'");
            }
        }
    }
}

// Layers write in order, so on a shared bone the later layer's rotation stands.
void Animator::applyPose() {
    if (!bonesBound_) bindBones();
    const uint64_t batch = Transform::newPoseBatch();
    for (size_t l = 0; l < layers_.size(); ++l) {
        const LayerRun& run = layers_[l];
        auto clipTime = [&](int state, float time) {
            const auto& clip = bound_->layers[l].states[size_t(state)].clip;
            float len = clip->length;
            float t = std::max(0.0f, time);
            // A looping clip wraps, so 2.5 s in a 1 s clip reads 0.5; any other holds its last
            // moment.
            return clip->loop ? std::fmod(t, len) : std::min(t, len);
        };
        const auto& srcClip = bound_->layers[l].states[size_t(run.state)].clip;
        if (srcClip) {
            const float at = clipTime(run.state, run.time);  // the same for every bone
            for (const BoneBinding& b : bones_[l][size_t(run.state)])
                if (Transform* bone = b.bone.get())
                    bone->setLocalRotation(AnimationClip::sample(srcClip->tracks[b.track], at), batch);
        }
        if (run.next < 0) continue;
        const auto& dstClip = bound_->layers[l].states[size_t(run.next)].clip;
        if (!dstClip) continue;
        float w = run.transitionDuration > 0 ? std::clamp(run.transitionElapsed / run.transitionDuration, 0.0f, 1.0f) : 1;
        const float at = clipTime(run.next, run.nextTime);
        for (const BoneBinding& b : bones_[l][size_t(run.next)])
            if (Transform* bone = b.bone.get()) {
                Quat target = AnimationClip::sample(dstClip->tracks[b.track], at);
                // Starts from what the bone holds, which is the source pose written above when
                // both clips move it, so the source has to be written first. At 0.1 s of a 0.4 s
                // blend, w is 0.25.
                bone->setLocalRotation(glm::slerp(bone->localRotation(), target, w), batch);
            }
    }
}

}  // namespace eng
