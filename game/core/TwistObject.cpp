#include "game/core/TwistObject.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

ENG_ENUM_NAMES(TwistObject::DirectionRotation, "right", "left");
ENG_ENUM_NAMES(TwistObject::Axis, "x", "y", "z");

ENG_COMPONENT(TwistObject) {
    t.field("directionRotation", &TwistObject::directionRotation);
    t.field("_speedRotation", &TwistObject::_speedRotation);
    t.field("axis", &TwistObject::axis);
}

void TwistObject::update() {
    speed = directionRotation == DirectionRotation::left ? _speedRotation : -_speedRotation;
    const eng::Vec3 around = axis == Axis::x ? eng::Vec3(1, 0, 0) : axis == Axis::y ? eng::Vec3(0, 1, 0) : eng::Vec3(0, 0, 1);
    // Once per frame whatever the frame time: the spin is decoration.
    transform().rotate(around, speed);
}
