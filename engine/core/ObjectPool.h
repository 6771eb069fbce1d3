#pragma once
// Copies of a template kept for reuse: effects made many times a minute (a
// shot's trail) are switched off when their time is over and taken again for
// the next, instead of a new copy each time and a destroy after it. A copy
// comes back as a new one would (see World::respawn), so play goes on as if
// each were new: the copy's own components reset their run-time state when
// enabled.
#include <cstddef>

#include "engine/core/Math.h"

namespace eng {

class GameObject;
class Transform;

class ObjectPool {
public:
    // A copy of `original` at the pose under `parent`: a released one of the
    // same template and parent when there is one, else a new copy.
    static GameObject* take(const GameObject& original, const Vec3& position, const Quat& rotation,
                            Transform* parent);
    // The same for a copy its owner sets up before it is switched on, as
    // instantiateInactive makes one: under `parent` at the template's local
    // pose and scale, switched off. A released copy of the template is taken
    // whatever its parent now (the owner may have moved it), or a new copy made.
    static GameObject* takeInactive(const GameObject& original, Transform* parent);
    // Out of play after the delay: a copy from take() waits, switched off,
    // for the next take; any other object is destroyed then.
    static void release(GameObject& go, float delaySeconds);
    // Copies kept, in play or waiting (copies destroyed with their scene are forgotten).
    static size_t size();
};

}  // namespace eng
