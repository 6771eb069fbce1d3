#include "game/core/TwistObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

ENG_COMPONENT(TwistObject) {
    t.field("directionRotation", &TwistObject::directionRotation);
    t.field("_speedRotation", &TwistObject::_speedRotation);
    t.field("axis", &TwistObject::axis);
}

void TwistObject::update() {
    speed = directionRotation == DirectionRotation::left ? _speedRotation : -_speedRotation;
    // Per frame, not per second: the spin is tuned to the frame rate.
    const eng::Vec3 along = axis == Axis::x ? eng::Vec3(1, 0, 0) : axis == Axis::y ? eng::Vec3(0, 1, 0) : eng::Vec3(0, 0, 1);
    transform().rotate(along, speed);
}
