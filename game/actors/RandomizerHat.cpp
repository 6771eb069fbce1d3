/*
 * Switches off the hats in the list, then turns at most one back on and hands it to the CivilBase
 * on the same object.
 */
#include "game/actors/RandomizerHat.h"

#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "game/actors/CivilBase.h"

ENG_COMPONENT(RandomizerHat) { t.field("allHat", &RandomizerHat::allHat); }

void RandomizerHat::awake() {
    _cv = getComponent<CivilBase>();
    for (auto& hat : allHat)
        if (hat) hat->setActive(false);
    // The name must match exactly; any other name skips the roll.
    bool wantsHat = gameObject().name() != "civil_man" || eng::Random::range(0, 100) > 30;
    eng::GameObject* chosen = nullptr;
    if (wantsHat && !allHat.empty()) {
        // An empty slot can be drawn too, which leaves the civilian bareheaded.
        chosen = allHat[size_t(eng::Random::range(0, int(allHat.size())))].get();
        if (chosen) chosen->setActive(true);
    }
    if (CivilBase* cv = _cv.get()) cv->hatToThrow = chosen;
}
