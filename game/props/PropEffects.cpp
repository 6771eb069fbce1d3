/*
 * Detaches a prop's "effect" child and plays it, so the caller may destroy the prop right
 * afterwards while the burst runs for its own lifetime.
 */
#include "game/props/PropEffects.h"

#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

void PropEffects::releaseEffect(eng::GameObject& prop, float lifetime) {
    eng::GameObject* effect = eng::Content::child(prop, "effect");
    if (!effect) return;
    effect->transform().setParent(prop.transform().parent(), true);
    // Clears the tilt taken over from the prop, which may be lying on its side.
    effect->transform().setRotation(eng::Quat(1, 0, 0, 0));
    effect->setActive(true);
    for (eng::ParticleSystem* p : effect->getComponentsInChildren<eng::ParticleSystem>(true)) p->play(false);
    eng::destroy(effect, lifetime);
}
