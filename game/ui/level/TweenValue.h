#pragma once
// A tween that moves a number from startValue to endValue along its curve.
#include "game/ui/level/TweenBase.h"

class TweenValue : public TweenBase {
public:
    float startValue = 0;
    float endValue = 1;
    float value = 0;

    void Begin() override;
    void Begin(float start, float end);
    void SwitchTargets() override;
    void Completed() override;
    float getValueResults() const { return value; }

    void update() override;

protected:
    // After the value moved this frame, or on completion; derived tweens apply it.
    virtual void applyValue() {}
};
