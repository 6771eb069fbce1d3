/*
 * Plays child tweens and callbacks by turning its own loop time into goTo() calls on the children.
 * Items stay in the order they were added, each with a start time, and duration_ grows to cover
 * the latest end. render() compares the new time and loop with those last shown and picks a
 * forward pass, a backward pass, or finishing one loop and entering the next. Callbacks can kill
 * the sequence, so the passes keep checking isActive().
 */
#include "engine/tween/TweenSequence.h"

#include <algorithm>

#include "engine/core/Debug.h"

namespace eng {

bool TweenSequence::accept(const TweenPtr& tween) {
    if (!isActive()) {
        Debug::logWarning("Tween: cannot add to a killed sequence");
        return false;
    }
    if (!tween || !tween->isActive()) return false;
    if (tween.get() == this || tween->owner_) {
        Debug::logWarning("Tween: a tween can be in one sequence only");
        return false;
    }
    if (tween->loops() < 0) {
        Debug::logWarning("Tween: endless loops cannot go in a sequence; playing it once");
        // An endless child would have an infinite span and make duration_ infinite as well.
        tween->setLoops(1);
    }
    // From here on TweenSystem skips and drops the child, and the child no longer dies when it
    // completes.
    tween->owner_ = this;
    return true;
}

float TweenSequence::span(const Item& item) const {
    return item.tween ? item.tween->delay() + item.tween->fullDuration() : 0.0f;
}

TweenSequence& TweenSequence::append(const TweenPtr& tween) { return insert(duration_, tween); }

// After appending a 1 s tween at 0, joining a 2 s one also starts it at 0, and the next append
// starts at 2.
TweenSequence& TweenSequence::join(const TweenPtr& tween) { return insert(lastStart_, tween); }

TweenSequence& TweenSequence::insert(float atTime, const TweenPtr& tween) {
    if (!accept(tween)) return *this;
    Item item;
    item.start = atTime > 0 ? atTime : 0;
    item.tween = tween;
    lastStart_ = item.start;
    duration_ = std::max(duration_, item.start + span(item));
    items_.push_back(std::move(item));
    return *this;
}

TweenSequence& TweenSequence::appendInterval(float seconds) {
    // lastStart_ is left alone, so a join() after an interval still lines up with the last item.
    if (seconds > 0) duration_ += seconds;
    return *this;
}

TweenSequence& TweenSequence::appendCallback(Callback cb) { return insertCallback(duration_, std::move(cb)); }

TweenSequence& TweenSequence::insertCallback(float atTime, Callback cb) {
    if (!isActive() || !cb) return *this;
    Item item;
    item.start = atTime > 0 ? atTime : 0;
    item.callback = std::move(cb);
    lastStart_ = item.start;
    duration_ = std::max(duration_, item.start);
    items_.push_back(std::move(item));
    return *this;
}

// Goes to the end of each child's delay rather than to 0, because goTo() renders nothing while the
// delay runs.
void TweenSequence::rewindChildren() {
    // Latest first, so the earliest item's start state is the one left showing.
    for (auto it = items_.rbegin(); it != items_.rend() && isActive(); ++it)
        if (it->tween && it->tween->begun_ && it->tween->isActive()) it->tween->goTo(it->tween->delay());
}

void TweenSequence::render(float, float loopTime) {
    // Sequences run on linear time; the items carry their own eases.
    const int loop = renderingLoop();
    if (rendered_ < 0) {
        // A negative from means that nothing has been shown yet, so callbacks at time 0 are
        // included.
        forward(-1, loopTime);
    } else if (loop == renderedLoop_) {
        move(rendered_, loopTime);
    } else {
        // Finish the loop that was playing, then start the new one.
        const bool wasBackwards = yoyo() && renderedLoop_ % 2 == 1;
        move(rendered_, wasBackwards ? 0.0f : duration_);
        if (!isActive()) return;
        if (yoyo()) {
            // A yoyo loop begins at the end where the previous one stopped, so no rewind is
            // needed.
            move(wasBackwards ? 0.0f : duration_, loopTime);
        } else {
            rewindChildren();
            if (!isActive()) return;
            forward(-1, loopTime);
        }
    }
    rendered_ = loopTime;
    renderedLoop_ = loop;
}

void TweenSequence::move(float from, float to) {
    if (to >= from) forward(from, to);
    else backward(from, to);
}

void TweenSequence::forward(float from, float to) {
    // Items added by a callback join the pass; index, not iterators.
    for (size_t i = 0; i < items_.size() && isActive(); ++i) {
        const float s = items_[i].start;
        if (items_[i].callback) {
            // The range excludes from and includes to: a callback at 1.0 fires in the step 0.9 to
            // 1.0 and not again in 1.0 to 1.1.
            bool crossed = from < 0 ? s <= to : (s > from && s <= to);
            if (crossed) {
                // Copied because the callback may add items, and a growing vector would move the
                // function while it runs.
                Callback cb = items_[i].callback;
                auto self = weak_from_this().lock();
                cb();
            }
            continue;
        }
        TweenPtr child = items_[i].tween;
        const float e = s + span(items_[i]);
        // Clamping lands a child on its exact end when a step passes it: for one spanning 1 to
        // 1.5, a step from 1.4 to 1.6 calls goTo(0.5).
        if (s <= to && (from < 0 || e > from) && child->isActive()) child->goTo(std::clamp(to - s, 0.0f, e - s));
    }
}

void TweenSequence::backward(float from, float to) {
    // Last to first, so that where items write the same value the earliest one has the final say.
    for (size_t n = items_.size(); n > 0 && isActive(); --n) {
        TweenPtr child = items_[n - 1].tween;
        if (!child || !child->begun_ || !child->isActive()) continue;
        const float s = items_[n - 1].start;
        const float e = s + span(items_[n - 1]);
        // The lower bound is the delay, so a child passed on the way back still renders its start
        // state.
        if (s < from && e >= to) child->goTo(std::clamp(to - s, child->delay(), e - s));
    }
}

void TweenSequence::killed() {
    // Quiet, so the children's own onKill callbacks do not run.
    for (auto& item : items_)
        if (item.tween) item.tween->die(true);
}

}  // namespace eng
