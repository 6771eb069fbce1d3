#pragma once
// Moves its object's transform: world or local position, world or local
// rotation (Euler degrees, each axis moved on its own) or scale.
#include "game/ui/level/TweenVector.h"

class TweenTransforms : public TweenVector {
public:
    enum class transformTypes : int32_t { Position = 0, Rotation = 1, Scale = 2, LocalPosition = 3, LocalRotation = 4 };
    transformTypes transformType = transformTypes::Position;

protected:
    void applyValue() override;
};
