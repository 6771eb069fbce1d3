/*
 * Maps names to factories that make a new behaviour on each create; registering a name again
 * replaces its factory.
 */
#include "engine/anim/StateBehaviourRegistry.h"

#include <map>

namespace eng {

namespace {
std::map<std::string, StateBehaviourRegistry::Factory>& factories() {
    // Built on first use, so add works from static initialisers in other source files, whatever
    // order they run in.
    static std::map<std::string, StateBehaviourRegistry::Factory> f;
    return f;
}
}  // namespace

bool StateBehaviourRegistry::add(const std::string& name, Factory factory) {
    factories()[name] = std::move(factory);
    return true;
}

std::unique_ptr<StateMachineBehaviour> StateBehaviourRegistry::create(const std::string& name) {
    auto it = factories().find(name);
    return it == factories().end() ? nullptr : it->second();
}

bool StateBehaviourRegistry::has(const std::string& name) { return factories().count(name) > 0; }

std::vector<std::string> StateBehaviourRegistry::names() {
    std::vector<std::string> out;
    for (auto& [n, f] : factories()) out.push_back(n);
    return out;
}

}  // namespace eng
