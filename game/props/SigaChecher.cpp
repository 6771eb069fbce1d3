/*
 * Decides once, in awake, whether the character above this object smokes, then passes setSiga
 * either the cigarette or null and hides the cigarette of a non-smoker. A bandit parent is looked
 * for first; a civilian only when there is none.
 */
#include "game/props/SigaChecher.h"

#include "engine/core/ContentLoader.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "game/actors/BanditBase.h"
#include "game/actors/CivilBase.h"

ENG_COMPONENT(SigaChecher) { t.field("siga", &SigaChecher::siga); }

eng::Transform* SigaChecher::cigarette() const {
    if (eng::Transform* s = siga.get()) return s;
    return transform().child(0);
}

void SigaChecher::awake() {
    if (auto* bandit = getComponentInParent<BanditBase>()) {
        using Idle = BanditBase::idleTypeEnum;
        // Both conditions must hold: a bandit whose relax type is not idle counts as a non-smoker
        // even if idleType says smoke.
        const bool smokes = bandit->banditRelaxType == BanditBase::relaxType::idle &&
                            (bandit->idleType == Idle::smoke || bandit->idleType == Idle::wall_smoke);
        eng::Transform* cig = cigarette();
        bandit->setSiga(smokes ? cig : nullptr);
        if (!smokes && cig) cig->gameObject().setActive(false);
        return;
    }
    if (auto* civil = getComponentInParent<CivilBase>()) {
        using Type = CivilBase::CivilRelaxType;
        // cargo_noLoop smokes whatever idleType holds; civil_idle smokes only with the smoke idle.
        const bool smokes = civil->civilType == Type::cargo_noLoop ||
                            (civil->civilType == Type::civil_idle && civil->idleType == CivilBase::IdleTypeEnum::smoke);
        eng::Transform* cig = transform().child(0);
        civil->setSiga(smokes ? cig : nullptr);
        if (!smokes && cig) cig->gameObject().setActive(false);
    }
}
