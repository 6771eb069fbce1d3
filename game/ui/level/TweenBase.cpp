/*
 * Keeps the clock of a tween and decides what follows when a run is over. Begin, supplied by
 * derived tweens, sets isPlaying; update then advances the timer and calls endRun once delay plus
 * duration have passed. Derived tweens read timer and delayOver after this update to move their
 * value.
 */
#include "game/ui/level/TweenBase.h"

#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

ENG_ENUM_NAMES(TweenBase::playStyles, "Single", "PingPong", "Looping", "SingleAndSwitch", "PingPongOnce");

ENG_COMPONENT(TweenBase) {
    t.field("MyTweenName", &TweenBase::MyTweenName);
    t.field("myTweenType", &TweenBase::myTweenType);
    t.field("myCurve", &TweenBase::myCurve);
    t.field("delay", &TweenBase::delay);
    t.field("duration", &TweenBase::duration);
    t.field("IgnoreTimeScale", &TweenBase::IgnoreTimeScale);
    t.field("playOnStart", &TweenBase::playOnStart);
    t.method("Begin", &TweenBase::Begin);
    t.method("BeginInstantly", &TweenBase::BeginInstantly);
    t.method("Reset", &TweenBase::Reset);
    t.method("Pause", &TweenBase::Pause);
    t.method("Resume", &TweenBase::Resume);
    t.method("Stop", &TweenBase::Stop);
}

void TweenBase::awake() { isPlaying = false; }

void TweenBase::start() {
    if (playOnStart) Begin();
}

// TweenLerp calls this before it sets the end value, so listeners still read the last value in
// between.
void TweenBase::Completed() {
    if (myTweenType == playStyles::PingPongOnce) pingPongCount += 1;
    if (!TweenCompleted.empty()) TweenCompleted.raise();
}

void TweenBase::BeginInstantly() {
    // An idle tween thus skips its wait: with a delay of 0.5, a first frame of 0.02 s gives 0.52.
    if (delay > 0) timer = delay;
    Begin();
}

void TweenBase::beginRun() {
    if (isPlaying) {
        timer = 0;
        jumpToEnd();
        if (myTweenType == playStyles::SingleAndSwitch) {
            // Mirrors the progress so the way back takes as long as the way out did: at 0.1 s of
            // 0.4 s, 0.25 becomes 0.75 and the timer 0.3, leaving 0.1 s.
            percentComplete = std::fabs(percentComplete - 1);
            timer = totalTime * percentComplete;
            SwitchTargets();
        }
    }
    // A tween that is not running keeps its timer: a finished one starts over.
    isPlaying = true;
}

void TweenBase::Reset() {
    percentComplete = 0;
    isDone = false;
    timer = 0;
}

// Counts as a completion: TweenCompleted is raised even if the tween was not running.
void TweenBase::Stop() {
    isPlaying = false;
    timer = 0;
    isDone = true;
    percentComplete = 1;
    Completed();
}

void TweenBase::update() {
    totalTime = delay + duration;
    if (paused || !isPlaying) return;

    timer += IgnoreTimeScale ? eng::Time::unscaledDeltaTime() : eng::Time::deltaTime();
    percentComplete = totalTime > 0 ? timer / totalTime : 1.0f;
    if (timer > delay) delayOver = true;
    if (timer < totalTime) return;
    endRun();
}

void TweenBase::endAsSingle() {
    isPlaying = false;
    delayOver = false;
    timer = 0;
    isDone = true;
    percentComplete = 1;
    Completed();
}

void TweenBase::endRun() {
    switch (myTweenType) {
        case playStyles::Single:
            endAsSingle();
            break;
        case playStyles::PingPong:
            timer = 0;
            // Completed must come before the swap, because TweenLerp applies endValue there;
            // swapped first, the value would jump back to its start.
            Completed();
            SwitchTargets();
            if (delay > 0) delayOver = false;
            break;
        case playStyles::Looping:
            timer = 0;
            Completed();
            if (delay > 0) delayOver = false;
            break;
        case playStyles::SingleAndSwitch:
            endAsSingle();
            SwitchTargets();
            // Ready for the next Begin, which runs the other way; isDone was true only during
            // Completed.
            percentComplete = 0;
            isDone = false;
            timer = 0;
            break;
        case playStyles::PingPongOnce:
            if (pingPongCount >= 2) break;
            timer = 0;
            Completed();
            SwitchTargets();
            if (delay > 0) delayOver = false;
            // Completed does the counting: 1 after the way out, 2 after the way back, which ends
            // the run.
            if (pingPongCount >= 2) {
                pingPongCount = 0;
                isPlaying = false;
                delayOver = false;
                isDone = true;
                percentComplete = 1;
                timer = 0;
            }
            break;
    }
}
