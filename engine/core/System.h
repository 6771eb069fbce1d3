#pragma once
// An engine service stepped by the world's frame loop (physics, navigation,
// animation, tweens, audio, rendering). Modules register a factory so every
// world they are linked into carries them.
#include <functional>
#include <memory>
#include <string>

namespace eng {

class GameObject;

class System {
public:
    virtual ~System() = default;
    // Lower runs first within each phase.
    virtual int order() const { return 0; }
    // One physics step, after fixedUpdate and the step's sequences.
    virtual void fixedStep(float /*dt*/) {}
    // After update and the frame's sequences (scaled delta).
    virtual void update(float /*dt*/) {}
    // After lateUpdate.
    virtual void lateUpdate(float /*dt*/) {}
    // A scene was built and activated.
    virtual void sceneLoaded(int /*sceneId*/) {}
    // The world is being reset (tests) or shut down.
    virtual void reset() {}
};

using SystemFactory = std::function<std::unique_ptr<System>()>;
// Called from a module's static initialiser.
bool registerSystemFactory(SystemFactory factory);

}  // namespace eng

#define ENG_REGISTER_SYSTEM(Type) \
    static const bool eng_system_registered_##Type = ::eng::registerSystemFactory([] { return std::make_unique<Type>(); })
