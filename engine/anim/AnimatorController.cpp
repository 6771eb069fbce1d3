/*
 * Turns the JSON text of an animator graph into an AnimatorController whose names have been
 * checked and replaced by indices. Data runs from load through Json::parse to fromJson, which
 * reads the parameters first, then each layer: state names, state contents, default state,
 * any-state transitions. That order matters, because transitions and speed parameters are looked
 * up in what has been read so far. A broken rule throws with the place in the graph as prefix, and
 * load turns the exception into a log line and a null result.
 */
#include "engine/anim/AnimatorController.h"

#include <nlohmann/json.hpp>

#include "engine/anim/StateBehaviourRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Resources.h"

namespace eng {

namespace {
// Since this never returns, callers can use a value straight after its check, and enumByName can
// end without a return.
[[noreturn]] void bad(const std::string& where, const std::string& what) { throw ContentError(where + ": " + what); }

std::string text(const Json& j, const char* key, const std::string& where) {
    // The contains test has to come first: reading a missing key with [] on a const Json is
    // undefined. Missing, non-string and empty values share one error, so callers always get a
    // non-empty name.
    if (!j.contains(key) || !j[key].is_string() || j[key].get<std::string>().empty())
        bad(where, std::string("needs a \"") + key + "\" name");
    return j[key].get<std::string>();
}

float number(const Json& j, const char* key, float fallback, const std::string& where) {
    // The fallback stands in only for an absent key; a key that is present but null is an error.
    // Ranges are left to the caller.
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number()) bad(where, std::string("\"") + key + "\" must be a number");
    return j[key].get<float>();
}

bool flag(const Json& j, const char* key, bool fallback, const std::string& where) {
    if (!j.contains(key)) return fallback;
    // The numbers 0 and 1 are not accepted as booleans.
    if (!j[key].is_boolean()) bad(where, std::string("\"") + key + "\" must be true or false");
    return j[key].get<bool>();
}

// The position in enumNames becomes the enum value, so that list must follow the order of the
// enumerators, counted from 0. Matching is case-sensitive.
template <class E> E enumByName(const std::string& name, const std::string& where, const char* what) {
    const auto& names = enumNames<E>();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return E(int(i));
    bad(where, std::string("unknown ") + what + " '" + name + "'");
}

// Floats can be compared only with Greater and Less; Equals and NotEqual are kept for Int, where
// an exact match is meaningful.
bool modeFits(ConditionMode m, AnimatorParameterType t) {
    switch (m) {
        case ConditionMode::If:
        case ConditionMode::IfNot: return t == AnimatorParameterType::Bool || t == AnimatorParameterType::Trigger;
        case ConditionMode::Greater:
        case ConditionMode::Less: return t == AnimatorParameterType::Float || t == AnimatorParameterType::Int;
        case ConditionMode::Equals:
        case ConditionMode::NotEqual: return t == AnimatorParameterType::Int;
    }
    return false;
}

// Needs the complete parameter list in `c` and all state names in `layer`, because both are
// searched here. A destination is looked up in its own layer only, so a transition can't lead into
// another one.
AnimatorTransition readTransition(const Json& j, const AnimatorController& c, const AnimatorLayer& layer,
                                  const std::string& where) {
    if (!j.is_object()) bad(where, "a transition must be an object");
    AnimatorTransition t;
    std::string to = text(j, "to", where);
    t.destination = layer.stateIndex(to);
    std::string at = where + " -> '" + to + "'";
    if (t.destination < 0) bad(at, "no state '" + to + "' in layer '" + layer.name + "'");
    t.hasExitTime = flag(j, "hasExitTime", false, at);
    t.exitTime = number(j, "exitTime", 1, at);
    if (t.exitTime < 0) bad(at, "\"exitTime\" must not be negative");
    t.duration = number(j, "duration", 0, at);
    if (t.duration < 0) bad(at, "\"duration\" must not be negative");
    t.canTransitionToSelf = flag(j, "canTransitionToSelf", true, at);
    if (j.contains("conditions")) {
        if (!j["conditions"].is_array()) bad(at, "\"conditions\" must be an array");
        for (const Json& cj : j["conditions"]) {
            if (!cj.is_object()) bad(at, "a condition must be an object");
            AnimatorCondition cond;
            std::string p = text(cj, "parameter", at);
            cond.parameter = c.parameterIndex(p);
            if (cond.parameter < 0) bad(at, "no parameter '" + p + "'");
            // A condition without a mode means If, which suits Bool and Trigger. A Float or Int
            // condition must therefore name its mode: {"parameter": "pace", "threshold": 2} on a
            // Float ends in the "does not fit" error below.
            std::string mode = cj.contains("mode") && cj["mode"].is_string() ? cj["mode"].get<std::string>() : "If";
            cond.mode = enumByName<ConditionMode>(mode, at, "condition mode");
            // The index is known to be valid here, since -1 was rejected above.
            if (!modeFits(cond.mode, c.parameters[size_t(cond.parameter)].type))
                bad(at, "condition mode '" + mode + "' does not fit parameter '" + p + "'");
            cond.threshold = number(cj, "threshold", 0, at);
            t.conditions.push_back(cond);
        }
    }
    // Without either the transition would fire every frame.
    if (t.conditions.empty() && !t.hasExitTime) bad(at, "a transition needs conditions or an exit time");
    return t;
}

// The initialiser runs for its side effect, during static initialisation, so registerLoader must
// already work at that point whatever the order between source files.
[[maybe_unused]] const bool registered = [] {
    Resources::registerLoader<AnimatorController>([](const std::string& p) { return AnimatorController::load(p); });
    return true;
}();
}  // namespace

// Sees only the states added so far, and fromJson relies on that to spot duplicates before adding
// a state. Returns -1 when there is no match.
int AnimatorLayer::stateIndex(const std::string& n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return int(i);
    return -1;
}

int AnimatorController::parameterIndex(const std::string& n) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return int(i);
    return -1;
}

// `where` prefixes the error messages and serves as the graph's name until load replaces it with
// the path. A throw drops the half-built graph, so callers never see a partial one.
std::shared_ptr<AnimatorController> AnimatorController::fromJson(const Json& j, const std::string& where) {
    if (!j.is_object()) bad(where, "an animator graph must be an object");
    auto c = std::make_shared<AnimatorController>();
    c->name = where;
    if (j.contains("parameters")) {
        if (!j["parameters"].is_array()) bad(where, "\"parameters\" must be an array");
        for (const Json& pj : j["parameters"]) {
            if (!pj.is_object()) bad(where, "a parameter must be an object");
            AnimatorParameter p;
            p.name = text(pj, "name", where + ", parameter");
            std::string at = where + ", parameter '" + p.name + "'";
            // Checked before the parameter is added, otherwise it would find itself.
            if (c->parameterIndex(p.name) >= 0) bad(at, "named twice");
            std::string type = pj.contains("type") && pj["type"].is_string() ? pj["type"].get<std::string>() : "";
            p.type = enumByName<AnimatorParameterType>(type, at, "parameter type");
            if (pj.contains("default")) {
                const Json& d = pj["default"];
                // A Float takes any number, so 3 is fine, while an Int refuses 1.5. A Trigger
                // matches none of the branches, so giving it a default is an error.
                if (p.type == AnimatorParameterType::Float && d.is_number()) p.defaultFloat = d.get<float>();
                else if (p.type == AnimatorParameterType::Int && d.is_number_integer()) p.defaultInt = d.get<int>();
                else if ((p.type == AnimatorParameterType::Bool) && d.is_boolean()) p.defaultBool = d.get<bool>();
                else bad(at, "the default does not fit the type");
            }
            c->parameters.push_back(p);
        }
    }
    if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty())
        bad(where, "needs at least one layer in \"layers\"");
    for (const Json& lj : j["layers"]) {
        if (!lj.is_object()) bad(where, "a layer must be an object");
        AnimatorLayer layer;
        // The count covers layers already finished, so an unnamed second layer becomes "Layer 1".
        layer.name = lj.contains("name") && lj["name"].is_string() ? lj["name"].get<std::string>()
                                                                   : "Layer " + std::to_string(c->layers.size());
        std::string lat = where + ", layer '" + layer.name + "'";
        if (!lj.contains("states") || !lj["states"].is_array() || lj["states"].empty())
            bad(lat, "needs at least one state in \"states\"");
        // Names first, so transitions can point forward.
        for (const Json& sj : lj["states"]) {
            if (!sj.is_object()) bad(lat, "a state must be an object");
            AnimatorState s;
            s.name = text(sj, "name", lat + ", state");
            if (layer.stateIndex(s.name) >= 0) bad(lat + ", state '" + s.name + "'", "named twice");
            layer.states.push_back(std::move(s));
        }
        // The first pass added exactly one state per entry or threw, so index i means the same
        // state in both lists. The reference `s` stays valid only while this loop adds nothing to
        // layer.states.
        for (size_t i = 0; i < layer.states.size(); ++i) {
            const Json& sj = lj["states"][i];
            AnimatorState& s = layer.states[i];
            std::string sat = lat + ", state '" + s.name + "'";
            if (sj.contains("clip")) {
                const Json& cj = sj["clip"];
                // A string names a clip resource, anything else is read as a clip written in
                // place. Without the key the state has no clip.
                if (cj.is_string()) {
                    s.clip = Resources::load<AnimationClip>(cj.get<std::string>());
                    if (!s.clip) bad(sat, "no clip '" + cj.get<std::string>() + "'");
                } else {
                    s.clip = AnimationClip::fromJson(cj, sat);
                }
            }
            s.speed = number(sj, "speed", 1, sat);
            if (sj.contains("speedParameter")) {
                std::string p = text(sj, "speedParameter", sat);
                s.speedParameter = c->parameterIndex(p);
                // The negative test must stay first, as it guards the index that follows.
                if (s.speedParameter < 0 || c->parameters[size_t(s.speedParameter)].type != AnimatorParameterType::Float)
                    bad(sat, "speed parameter '" + p + "' is not a Float parameter");
            }
            if (sj.contains("behaviours")) {
                if (!sj["behaviours"].is_array()) bad(sat, "\"behaviours\" must be an array of names");
                for (const Json& b : sj["behaviours"]) {
                    if (!b.is_string()) bad(sat, "\"behaviours\" must be an array of names");
                    // Only names are stored here, and an unknown one rejects the graph at load
                    // time. The behaviour objects belong to each Animator, which holds its own set
                    // per state.
                    if (!StateBehaviourRegistry::has(b.get<std::string>()))
                        bad(sat, "unknown state behaviour '" + b.get<std::string>() + "'");
                    s.behaviours.push_back(b.get<std::string>());
                }
            }
            if (sj.contains("transitions")) {
                if (!sj["transitions"].is_array()) bad(sat, "\"transitions\" must be an array");
                for (const Json& tj : sj["transitions"]) s.transitions.push_back(readTransition(tj, *c, layer, sat));
            }
        }
        // State 0 exists, because an empty state list was rejected above.
        layer.defaultState = 0;
        if (lj.contains("defaultState")) {
            std::string d = text(lj, "defaultState", lat);
            layer.defaultState = layer.stateIndex(d);
            if (layer.defaultState < 0) bad(lat, "default state '" + d + "' is not a state of the layer");
        }
        if (lj.contains("anyState")) {
            if (!lj["anyState"].is_array()) bad(lat, "\"anyState\" must be an array of transitions");
            // Any-state transitions obey the same rules as those of a state, including the need
            // for conditions or an exit time.
            for (const Json& tj : lj["anyState"]) layer.anyState.push_back(readTransition(tj, *c, layer, lat + ", any state"));
        }
        // The layer is moved away here, so everything that looks up its states has to come before.
        c->layers.push_back(std::move(layer));
    }
    return c;
}

// Returns null both when no text is found and when the graph is broken; only the second is logged
// here. One bad entry rejects the whole graph.
std::shared_ptr<AnimatorController> AnimatorController::load(const std::string& path) {
    auto txt = Resources::loadText(path, {".controller.json"});
    if (!txt) return nullptr;
    try {
        // Inside the try, so JSON syntax errors and broken graph rules end in the same log line.
        auto c = fromJson(Json::parse(*txt), "animator graph '" + path + "'");
        c->name = path;
        return c;
    } catch (const std::exception& e) {
        Debug::logError(std::string("Animator graph '") + path + "' is broken: " + e.what());
        return nullptr;
    }
}

}  // namespace eng
