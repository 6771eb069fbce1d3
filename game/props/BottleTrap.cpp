/*
 * Bursts the prop once: startEffect removes the visible model, has PropEffects move the splinters
 * out of the object, stops the body, plays the bang and leaves the emptied object to be destroyed
 * three seconds later. _start makes repeated hits harmless.
 */
#include "game/props/BottleTrap.h"

#include "engine/core/Content.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/audio/SoundControll.h"
#include "game/props/PropEffects.h"

ENG_COMPONENT(BottleTrap) {
    t.field("_start", &BottleTrap::_start);
    t.method("startEffect", &BottleTrap::startEffect);
}

void BottleTrap::startEffect() {
    if (_start) return;
    _start = true;
    if (eng::GameObject* visual = eng::Content::child(gameObject(), "visualObject")) eng::destroy(visual);
    PropEffects::releaseEffect(gameObject());
    // Kinematic, because with its box off a dynamic body could fall through the table.
    if (auto* body = getComponent<eng::Rigidbody>()) body->isKinematic = true;
    if (auto* box = getComponent<eng::BoxCollider>()) box->setEnabled(false);
    SoundControll::play("sound/Explosions/Explosion");
    eng::destroy(&gameObject(), 3.0f);
}
