#pragma once
// Behaviour classes by name, so graph files can name them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/StateMachineBehaviour.h"

namespace eng {

class StateBehaviourRegistry {
public:
    using Factory = std::function<std::unique_ptr<StateMachineBehaviour>()>;
    static bool add(const std::string& name, Factory factory);
    // nullptr for an unknown name.
    static std::unique_ptr<StateMachineBehaviour> create(const std::string& name);
    static bool has(const std::string& name);
    static std::vector<std::string> names();
};

}  // namespace eng

#define ENG_STATE_BEHAVIOUR(Type)                                                \
    [[maybe_unused]] static const bool eng_behaviour_registered_##Type =         \
        ::eng::StateBehaviourRegistry::add(#Type, [] { return std::make_unique<Type>(); })
