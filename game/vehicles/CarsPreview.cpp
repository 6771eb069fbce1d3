/*
 * Waits `detonateAt` seconds from the start, then calls `shotToCar` once. The target is looked up
 * after the wait, so a car gone by then is skipped.
 */
#include "game/vehicles/CarsPreview.h"

#include "engine/core/Reflection.h"
#include "game/vehicles/CarIdle.h"

ENG_COMPONENT(CarsPreview) {
    t.field("target", &CarsPreview::target);
    t.field("detonateAt", &CarsPreview::detonateAt);
}

void CarsPreview::start() { startSequence(detonateSequence()); }

eng::Task CarsPreview::detonateSequence() {
    co_await eng::WaitSeconds(detonateAt);
    if (CarIdle* car = target.get()) car->shotToCar("forShotRB", true);
}
