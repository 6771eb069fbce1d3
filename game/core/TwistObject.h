#pragma once
// Spins its object at a constant number of degrees per frame about one axis:
// models on turntables, car wheels while they roll.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"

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

ENG_ENUM_NAMES(TwistObject::DirectionRotation, "right", "left")
ENG_ENUM_NAMES(TwistObject::Axis, "x", "y", "z")
