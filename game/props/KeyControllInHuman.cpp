/*
 * Settles once, on awake, what becomes of the key model, so the bandit's haveKey must be set by
 * then. Without a bandit above it or a "Key" child it does nothing.
 */
#include "game/props/KeyControllInHuman.h"

#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "game/actors/BanditBase.h"

ENG_COMPONENT(KeyControllInHuman) {}

void KeyControllInHuman::awake() {
    auto* bandit = getComponentInParent<BanditBase>();
    if (!bandit) return;
    eng::GameObject* model = eng::Content::child(gameObject(), "Key", eng::Content::optional);
    if (!model) return;
    if (!bandit->haveKey) {
        eng::destroyImmediate(model);
        return;
    }
    bandit->key = model;
    model->setActive(true);
}
