/*
 * Writes the vector tween's current value into one property of the transform, chosen by
 * transformType, whenever TweenLerp calls applyValue.
 */
#include "game/ui/level/TweenTransforms.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

ENG_ENUM_NAMES(TweenTransforms::transformTypes, "Position", "Rotation", "Scale", "LocalPosition", "LocalRotation");

ENG_COMPONENT(TweenTransforms) {
    t.base<TweenVector>();
    t.field("transformType", &TweenTransforms::transformType);
}

void TweenTransforms::applyValue() {
    eng::Transform& tr = transform();
    switch (transformType) {
        case transformTypes::Position: tr.setPosition(value); break;
        // The angles were interpolated as plain numbers before this conversion, so 0 to 350 turns
        // through 350 degrees, not 10 degrees backwards.
        case transformTypes::Rotation: tr.setRotation(eng::math::euler(value)); break;
        case transformTypes::Scale: tr.setLocalScale(value); break;
        case transformTypes::LocalPosition: tr.setLocalPosition(value); break;
        case transformTypes::LocalRotation: tr.setLocalRotation(eng::math::euler(value)); break;
    }
}
