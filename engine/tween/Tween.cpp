/*
 * Runs the timeline of a single tween. goTo() turns a time that includes the delay into a loop and
 * a place within it, calls the derived class's render() and then fires the callbacks that are due;
 * advance(), restart() and the finite case of complete() all lead there. Callbacks may kill the
 * tween, so active_ is checked after each one before the timeline goes on. die() is the one place
 * that clears active_.
 */
#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/core/Object.h"

namespace eng {

Tween& Tween::setEase(Ease ease) {
    ease_ = ease;
    // ease() prefers a curve over the named ease, so an old curve would hide the new setting.
    curve_.reset();
    return *this;
}
Tween& Tween::setEase(const AnimationCurve& curve) {
    if (!curve.empty()) curve_ = curve;
    return *this;
}
Tween& Tween::setDelay(float seconds) {
    delay_ = seconds > 0 ? seconds : 0;
    return *this;
}
Tween& Tween::setLoops(int loops, LoopType type) {
    loops_ = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    loopType_ = type;
    return *this;
}
Tween& Tween::setRelative(bool relative) {
    relative_ = relative;
    return *this;
}
Tween& Tween::setUpdate(bool unscaledTime) {
    unscaled_ = unscaledTime;
    return *this;
}
Tween& Tween::setLink(const Object* target) {
    // Kept apart from the token because an empty weak_ptr also reports expired, which would make
    // an unlinked tween look dead. The raw pointer below is only compared, not dereferenced, so it
    // may outlive the object.
    linked_ = target != nullptr;
    link_ = target ? target->lifeToken() : std::weak_ptr<void>();
    linkTarget_ = target;
    return *this;
}
Tween& Tween::onStart(Callback cb) {
    onStart_ = std::move(cb);
    return *this;
}
Tween& Tween::onUpdate(Callback cb) {
    onUpdate_ = std::move(cb);
    return *this;
}
Tween& Tween::onStepComplete(Callback cb) {
    onStepComplete_ = std::move(cb);
    return *this;
}
Tween& Tween::onComplete(Callback cb) {
    onComplete_ = std::move(cb);
    return *this;
}
Tween& Tween::onKill(Callback cb) {
    onKill_ = std::move(cb);
    return *this;
}

float Tween::fullDuration() const {
    if (loops_ < 0) return std::numeric_limits<float>::infinity();
    return loopDuration() * float(loops_);
}

bool Tween::linkedTo(const Object* target) const { return linked_ && target && linkTarget_ == target && linkAlive(); }

bool Tween::linkAlive() const { return !linked_ || !link_.expired(); }

float Tween::ease(float progress) const {
    if (curve_) return curve_->evaluate(progress);
    return evaluateEase(ease_, progress);
}

bool Tween::fire(const Callback& cb) {
    if (!active_) return false;
    if (cb) {
        // The callback may drop the last outside reference to this tween.
        auto self = weak_from_this().lock();
        cb();
    }
    return active_;
}

void Tween::die(bool quiet) {
    if (!active_) return;
    // Cleared before killed() and onKill_ run, so that a kill from inside them returns at once.
    active_ = false;
    playing_ = false;
    killed();
    if (!quiet && onKill_) {
        auto self = weak_from_this().lock();
        // Moved to a local so that setting onKill_ from within the callback cannot destroy the
        // function being run.
        Callback cb = std::move(onKill_);
        cb();
    }
}

void Tween::kill(bool completeFirst) {
    if (!active_) return;
    if (completeFirst) complete();
    // Does nothing if complete() already ended the tween; still needed for one that was complete
    // before or that belongs to a sequence, as those stay active.
    die(false);
}

void Tween::complete() {
    if (!active_ || completed_) return;
    if (loops_ >= 0) {
        goTo(delay_ + fullDuration());
        return;
    }
    // Endless loops end where the current loop ends.
    if (!linkAlive() || !targetAlive()) {
        die(true);
        return;
    }
    // complete() may be called before the first step, when the start values have not been captured
    // yet.
    if (!begun_) {
        begun_ = true;
        begin();
    }
    render(ease(1), loopDuration());
    completed_ = true;
    if (!fire(onComplete_)) return;
    if (!owner_) die(false);
}

// Has to match the member initialisers in the header, so a new member needs a line here too.
// listed_ is left out because TweenSystem manages it.
void Tween::resetAsNew() {
    relative_ = false;
    delay_ = 0;
    loops_ = 1;
    loopType_ = LoopType::Restart;
    ease_ = Ease::OutQuad;
    curve_.reset();
    unscaled_ = false;
    linked_ = false;
    link_.reset();
    linkTarget_ = nullptr;
    onStart_ = nullptr;
    onUpdate_ = nullptr;
    onStepComplete_ = nullptr;
    onComplete_ = nullptr;
    onKill_ = nullptr;
    active_ = true;
    playing_ = true;
    begun_ = false;
    completed_ = false;
    time_ = 0;
    position_ = 0;
    completedLoops_ = 0;
    renderingLoop_ = 0;
    owner_ = nullptr;
    createdFrame_ = -1;
}

void Tween::pause() { playing_ = false; }

void Tween::play() {
    if (active_) playing_ = true;
}

void Tween::restart() {
    if (!active_) return;
    completed_ = false;
    completedLoops_ = 0;
    playing_ = true;
    time_ = 0;
    position_ = 0;
    // begun_ stays set, so the start values captured the first time are used again and onStart_
    // does not repeat. With a delay nothing is shown until it has passed once more.
    if (begun_ && delay_ <= 0) goTo(0);
}

void Tween::advance(float dt) {
    if (!active_ || !playing_ || completed_) return;
    goTo(time_ + (dt > 0 ? dt : 0));
}

void Tween::goTo(float t) {
    if (!active_) return;
    // A tween whose object is gone stops without running any callback: the
    // callbacks most likely belong to that object.
    if (!linkAlive() || !targetAlive()) {
        die(true);
        return;
    }
    time_ = t > 0 ? t : 0;
    // Nothing is rendered during the delay, and begin() waits for its end, so start values are
    // those of that moment.
    if (time_ < delay_) {
        position_ = 0;
        return;
    }
    float pos = time_ - delay_;
    if (!begun_) {
        begun_ = true;
        begin();
        if (!fire(onStart_)) return;
    }
    // Read after begin() and onStart_, since begin() can change it: a speed-based path rebuilds
    // its curve there.
    const float loopDur = loopDuration();
    const float full = fullDuration();
    const bool reachedEnd = loops_ >= 0 && pos >= full;
    if (reachedEnd) pos = full;
    int loop = 0;
    float inLoop = 0;
    int doneLoops = 0;
    if (loopDur <= 0) {
        loop = reachedEnd ? loops_ - 1 : 0;
        inLoop = 0;
        doneLoops = reachedEnd ? loops_ : 0;
    } else if (reachedEnd) {
        // At the exact end the division below would name a loop one past the last, so the last
        // loop is shown at its full length instead.
        loop = loops_ - 1;
        inLoop = loopDur;
        doneLoops = loops_;
    } else {
        // With loops of 0.5 s, pos 0.8 gives loop 1 and inLoop 0.3. Under Yoyo that loop runs
        // backwards, so local becomes 0.2 and progress 0.4.
        loop = int(std::floor(pos / loopDur));
        inLoop = pos - float(loop) * loopDur;
        doneLoops = loop;
    }
    position_ = pos;
    const bool backwards = loopType_ == LoopType::Yoyo && (loop % 2 == 1);
    float local = backwards ? loopDur - inLoop : inLoop;
    // A loop without length shows its final state at once: the end value, or the start value if
    // the last loop runs backwards.
    float progress = loopDur > 0 ? local / loopDur : (backwards ? 0.0f : 1.0f);
    if (loopDur <= 0 && !reachedEnd) progress = 1;
    renderingLoop_ = loop;
    render(ease(progress), local);
    if (!active_) return;
    if (!fire(onUpdate_)) return;
    if (doneLoops < completedLoops_) {
        // Rewound by a looping sequence.
        completedLoops_ = doneLoops;
        if (!reachedEnd) completed_ = false;
    }
    // One long step can pass several loops; the callback runs once for each of them.
    while (completedLoops_ < doneLoops) {
        ++completedLoops_;
        if (!fire(onStepComplete_)) return;
    }
    if (reachedEnd && !completed_) {
        // Set before the callback, so that a goTo() to the end from inside it does not complete
        // twice.
        completed_ = true;
        if (!fire(onComplete_)) return;
        // A tween in a sequence stays active after completing, because the sequence may rewind and
        // replay it.
        if (!owner_) die(false);
    } else if (!reachedEnd) {
        completed_ = false;
    }
}

}  // namespace eng
