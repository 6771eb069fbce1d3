#pragma once
// Spins its object at a constant rate, a fixed angle each frame: car wheels
// while they roll, models on turntables. Disabling it stops the spin.
#include <cstdint>

#include "engine/core/Component.h"

class TwistObject : public eng::Component {
public:
    enum class DirectionRotation : int32_t { right = 0, left = 1 };
    enum class Axis : int32_t { x = 0, y = 1, z = 2 };

    DirectionRotation directionRotation = DirectionRotation::right;
    float _speedRotation = 20;
    Axis axis = Axis::y;
    float speed = 0;

    void update() override;
};
