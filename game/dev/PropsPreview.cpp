/*
 * Plays a fixed sequence once, `delay` seconds after start: the barrel first, then the trap.
 */
#include "game/dev/PropsPreview.h"

#include "engine/core/ContentLoader.h"
#include "engine/core/Reflection.h"
#include "game/props/Barrel_explosiv.h"
#include "game/props/TrapsActivation.h"

ENG_COMPONENT(PropsPreview) {
    t.field("barrel", &PropsPreview::barrel);
    t.field("trap", &PropsPreview::trap);
    t.field("delay", &PropsPreview::delay);
}

void PropsPreview::start() { startSequence(run()); }

eng::Task PropsPreview::run() {
    co_await eng::WaitSeconds(delay);
    // Both references are read after the wait, and one that is empty or lacks its component is
    // skipped without stopping the other.
    if (eng::GameObject* b = barrel.get())
        if (auto* blast = b->getComponent<Barrel_explosiv>()) blast->startExolosiv();
    if (eng::GameObject* t = trap.get())
        if (auto* load = t->getComponent<TrapsActivation>()) load->activateTrap();
}
