#pragma once
// A tween that moves a number from startValue to endValue along its curve.
#include "game/ui/level/TweenLerp.h"

class TweenValue : public TweenLerp<float> {
public:
    TweenValue() { endValue = 1; }
    float getValueResults() const { return value; }
};
