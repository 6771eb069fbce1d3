/*
 * Enter and stay events both end in touch, which ignores everyone until start is set, by
 * activation here or directly by TrapsActivation.
 */
#include "game/props/SaveArea.h"

#include "engine/core/ContentLoader.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "game/actors/BanditBase.h"
#include "game/actors/CivilBase.h"

ENG_COMPONENT(SaveArea) {
    t.field("start", &SaveArea::start);
    t.method("activation", &SaveArea::activation);
}

void SaveArea::activation() { start = true; }

void SaveArea::touch(eng::Collider& other) {
    if (!start || !other.compareTag("Human")) return;
    if (auto* bandit = other.getComponentInParent<BanditBase>()) {
        // Stay events repeat this call, so the dead and IsAttempt checks decide who still gets
        // stopAndShot.
        if (!bandit->IsDead() && bandit->IsAttempt()) bandit->stopAndShot();
    } else if (auto* civil = other.getComponentInParent<CivilBase>()) {
        // Only the congressman answers; other civilians run on.
        if (!civil->IsDead() && civil->IsAttempt()) civil->stopAndShot();
    }
}
