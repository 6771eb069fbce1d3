#pragma once
// The part the value, colour and vector tweens share: a start and an end of
// one type, the current value moved between them by the curve, and a hook
// for applying it to the object each frame and on completion.
#include <algorithm>
#include <utility>

#include "engine/core/Math.h"
#include "game/ui/level/TweenBase.h"

namespace tween_mix {
inline float mix(float a, float b, float k) { return a + (b - a) * k; }
inline eng::Vec3 mix(const eng::Vec3& a, const eng::Vec3& b, float k) { return a + (b - a) * k; }
inline eng::Color mix(const eng::Color& a, const eng::Color& b, float k) {
    return {mix(a.r, b.r, k), mix(a.g, b.g, k), mix(a.b, b.b, k), mix(a.a, b.a, k)};
}
}  // namespace tween_mix

template <class T> class TweenLerp : public TweenBase {
public:
    T startValue{};
    T endValue{};
    T value{};

    void Begin() override { beginRun(); }
    void Begin(const T& start, const T& end) {
        startValue = start;
        endValue = end;
        isPlaying = true;
    }
    void SwitchTargets() override { std::swap(startValue, endValue); }
    void Completed() override {
        TweenBase::Completed();
        value = endValue;
        applyValue();
    }
    const T& getValueResults() const { return value; }

    void update() override {
        TweenBase::update();
        if (!isPlaying || !delayOver) return;
        const float progress = duration > 0 ? (timer - delay) / duration : 1.0f;
        const float k = std::clamp(myCurve.evaluate(progress), 0.0f, 1.0f);
        value = tween_mix::mix(startValue, endValue, k);
        applyValue();
    }

protected:
    void jumpToEnd() override { value = endValue; }
    // After the value moved this frame, or on completion; derived tweens apply it.
    virtual void applyValue() {}
};
