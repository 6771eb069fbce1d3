#pragma once
// A prop a passing car knocks over: pushed once, away from a point just
// behind it along _forceVector.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/vehicles/PushedByCar.h"

class PushedMy : public eng::Component, public PushedByCar {
public:
    float forceVal = 600;
    eng::Vec3 _forceVector{0, 0, 1};
    bool _pushed = false;

    void push() override;
};
