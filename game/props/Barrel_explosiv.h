#pragma once
// An explosive barrel: a shot sets it off, or a neighbour's blast after a
// short delay. The blast hurts people, springs traps, arms kill zones and
// safe areas, breaks glass, damages cars, frees loose props and throws
// everything with a body. A decorative barrel only plays its effects.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "game/vehicles/BlastFuse.h"

class Barrel_explosiv : public eng::Component, public BlastFuse {
public:
    float radiusExplosiv = 3;
    float power = 150;
    float upWards = 3;
    bool _start = false;
    bool reactOnStraightHit = true;
    bool isSoundAndVibroOn = true;
    float explTimeOut = 0.5f;
    bool doNotInteract = false;
    std::string playIfContains = "some";
    bool turnOffBombEffect = false;
    bool timeOutHitCheck = false;

    // Goes off now (a bullet, or the end of the chain delay).
    void startExolosiv();
    // Goes off after explTimeOut: a neighbouring blast or an exploding car.
    void startExolosivTime();

    bool fuseLit() const override { return _start; }
    void lightFuse() override { startExolosivTime(); }

private:
    void boom();
    void blastAround();
    eng::Task timeOutSequence();
};
