#include "game/ui/level/TweenSequence.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

ENG_COMPONENT(TweenSequence) {
    t.base<TweenBase>();
    t.field("steps", &TweenSequence::steps);
}

void TweenSequence::Begin() {
    // A new Begin starts the sequence over from its delay.
    timer = 0;
    delayOver = false;
    isDone = false;
    percentComplete = 0;
    _current = -1;
    isPlaying = true;
}

void TweenSequence::update() {
    totalTime = delay;
    if (paused || !isPlaying) return;
    if (!delayOver) {
        timer += IgnoreTimeScale ? eng::Time::unscaledDeltaTime() : eng::Time::deltaTime();
        if (timer < delay) return;
        delayOver = true;
        beginStep(0);
        return;
    }
    TweenBase* step = _current >= 0 && size_t(_current) < steps.size() ? steps[size_t(_current)].get() : nullptr;
    if (step && step->isPlaying) return;
    beginStep(size_t(_current + 1));
}

void TweenSequence::beginStep(size_t index) {
    // Skip steps that are gone; a step that is begun plays at least this frame.
    for (; index < steps.size(); ++index) {
        percentComplete = steps.empty() ? 1.0f : float(index) / float(steps.size());
        if (TweenBase* step = steps[index].get()) {
            _current = int(index);
            step->Begin();
            if (step->isPlaying) return;
        }
    }
    finishPass();
}

void TweenSequence::finishPass() {
    _current = -1;
    if (myTweenType == playStyles::Looping) {
        // The next pass starts on a later frame, after the delay again.
        Completed();
        timer = 0;
        if (delay > 0) delayOver = false;
        return;
    }
    isPlaying = false;
    delayOver = false;
    timer = 0;
    isDone = true;
    percentComplete = 1;
    Completed();
}
