#pragma once
// The timing of the UI fades placed on screen objects: a delay, a duration,
// an ease curve and what happens when a run ends. Screens only call Begin();
// everything else is set on the component in the scene.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/tween/AnimationCurve.h"

class TweenBase : public eng::Component {
public:
    enum class playStyles : int32_t { Single = 0, PingPong = 1, Looping = 2, SingleAndSwitch = 3, PingPongOnce = 4 };
    using TweenCompletedEvent = eng::Event<>;

    std::string MyTweenName;
    playStyles myTweenType = playStyles::Single;
    eng::AnimationCurve myCurve = eng::AnimationCurve::linear(0, 0, 1, 1);
    float delay = 0;
    float duration = 0.4f;
    float totalTime = 0;
    bool IgnoreTimeScale = false;
    float timer = 0;
    bool isPlaying = false;
    bool delayOver = false;
    bool isDone = false;
    float percentComplete = 0;
    bool playOnStart = false;
    bool paused = false;
    float pingPongCount = 0;
    TweenCompletedEvent TweenCompleted;

    virtual void Begin() {}
    virtual void SwitchTargets() {}
    virtual void Completed();

    void BeginInstantly();
    void Reset();
    void Pause() { paused = true; }
    void Resume() { paused = false; }
    void Stop();

    void awake() override;
    void start() override;
    void update() override;

protected:
    // Begin() of the tweens that move a value: a run already going on
    // restarts (SingleAndSwitch: backwards from where it stood).
    void beginRun();
    // Puts the moved value at its end, for a restarted run.
    virtual void jumpToEnd() {}

private:
    void endRun();
    void endAsSingle();
};
