/*
 * Springs a trap in one call: removes the rope, releases the load to physics, then arms the zones
 * below it. Only the rope removal is guarded by _sprung; the other steps run again on a repeated
 * call.
 */
#include "game/props/TrapsActivation.h"

#include "engine/core/Content.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/props/KillBoxCollider.h"
#include "game/props/SaveArea.h"

ENG_COMPONENT(TrapsActivation) { t.method("activateTrap", &TrapsActivation::activateTrap); }

void TrapsActivation::activateTrap() {
    // A second shot or blast finds the rope gone already.
    if (!_sprung)
        if (eng::GameObject* rope = eng::Content::child(gameObject(), "trigger")) eng::destroy(rope);
    _sprung = true;
    // Bodies are reached through their colliders, so a body with several colliders is simply set
    // again. Clearing isKinematic lets forces move it.
    if (eng::GameObject* load = eng::Content::child(gameObject(), "visualObject"))
        for (eng::Collider* c : load->getComponentsInChildren<eng::Collider>(true))
            if (eng::Rigidbody* body = c->attachedRigidbody()) body->isKinematic = false;
    // Both zones are optional: a trap without them still drops its load.
    if (eng::GameObject* zone = eng::Content::child(gameObject(), "killBox", eng::Content::optional))
        if (auto* kill = zone->getComponent<KillBoxCollider>()) kill->activation();
    if (eng::GameObject* area = eng::Content::child(gameObject(), "saveArea", eng::Content::optional))
        if (auto* safe = area->getComponent<SaveArea>()) safe->start = true;
}
