#include "game/props/TrapsActivation.h"

#include "engine/core/ContentLoader.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/props/KillBoxCollider.h"
#include "game/props/SaveArea.h"

ENG_COMPONENT(TrapsActivation) { t.method("activateTrap", &TrapsActivation::activateTrap); }

void TrapsActivation::activateTrap() {
    _sprung = true;
    if (eng::GameObject* rope = gameObject().findChild("trigger")) eng::destroy(rope);
    if (eng::GameObject* load = gameObject().findChild("visualObject"))
        for (eng::Collider* c : load->getComponentsInChildren<eng::Collider>(true))
            if (eng::Rigidbody* body = c->attachedRigidbody()) body->isKinematic = false;
    if (eng::GameObject* zone = gameObject().findChild("killBox"))
        if (auto* kill = zone->getComponent<KillBoxCollider>()) kill->activation();
    if (eng::GameObject* area = gameObject().findChild("saveArea"))
        if (auto* safe = area->getComponent<SaveArea>()) safe->start = true;
}
