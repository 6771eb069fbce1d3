#pragma once
// Base of every tween: timing (delay, duration, loops), easing, callbacks,
// linking to an object's life and the kill/pause controls. Value tweens
// (Tweener), path tweens (PathTweener) and sequences (TweenSequence) derive
// from it. Tweens are made through Tweens:: and stepped by the TweenSystem;
// a tween put into a sequence is driven by that sequence instead.
//
//   auto t = Tweens::move(transform(), target, 0.5f);
//   t->setEase(Ease::OutSine).setDelay(0.2f).onComplete([this] { arrived(); });
#include <functional>
#include <limits>
#include <memory>
#include <optional>

#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

namespace eng {

class Object;
class TweenSequence;

enum class LoopType { Restart, Yoyo };

class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Callback = std::function<void()>;

    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // ---- set-up (chainable) -------------------------------------------------
    // OutQuad unless set (paths: Linear).
    Tween& setEase(Ease ease);
    // A curve over 0..1 replaces the named ease (an empty curve is ignored).
    Tween& setEase(const AnimationCurve& curve);
    Tween& setDelay(float seconds);
    // loops: 1 plays once, -1 forever; Yoyo plays every other loop backwards.
    Tween& setLoops(int loops, LoopType type = LoopType::Restart);
    // The end value is an offset from the start value.
    Tween& setRelative(bool relative = true);
    // true: real (unscaled) time, so the tween runs through slow motion and pauses.
    Tween& setUpdate(bool unscaledTime);
    // The tween dies, without callbacks, when this object is destroyed.
    Tween& setLink(const Object* target);
    Tween& onStart(Callback cb);
    Tween& onUpdate(Callback cb);
    Tween& onStepComplete(Callback cb);
    Tween& onComplete(Callback cb);
    Tween& onKill(Callback cb);

    // ---- control --------------------------------------------------------------
    // Stops for good. complete=true first jumps to the end (onComplete runs).
    void kill(bool complete = false);
    // Jumps to the end of the last loop; infinite loops end their current loop.
    void complete();
    void pause();
    void play();
    // Back to the start and playing again.
    void restart();

    bool isActive() const { return active_; }
    bool isPlaying() const { return active_ && playing_ && !completed_; }
    bool isComplete() const { return completed_; }
    bool isInSequence() const { return owner_ != nullptr; }
    // Over (killed or completed) and dropped by the tween system: such a
    // tween may be set up again as a new one (see PathTweener::startOver).
    bool canStartOver() const { return !active_ && !listed_ && !owner_; }

    // One loop, seconds (0 until a speed-based path knows its length).
    float duration() const { return loopDuration(); }
    // Every loop, without the delay; infinity for endless loops.
    float fullDuration() const;
    float delay() const { return delay_; }
    int loops() const { return loops_; }
    int completedLoops() const { return completedLoops_; }
    // Seconds since the delay ended.
    float elapsed() const { return position_; }
    bool unscaled() const { return unscaled_; }
    bool relative() const { return relative_; }
    bool linkedTo(const Object* target) const;

    // Stepped by TweenSystem; dt is the frame's scaled or unscaled delta.
    void advance(float dt);
    // The timeline position including the delay; used by sequences too.
    void goTo(float timeWithDelay);

protected:
    Tween() = default;
    // Seconds of one loop.
    virtual float loopDuration() const = 0;
    // Before the first render: capture start values.
    virtual void begin() {}
    // Show the state at `loopTime` seconds into a loop (already yoyo-mirrored),
    // with `eased` the eased progress 0..1 of that loop.
    virtual void render(float eased, float loopTime) = 0;
    // false once a target the tween writes to is gone.
    virtual bool targetAlive() const { return true; }
    // The tween has just been killed (sequences kill their items).
    virtual void killed() {}
    float ease(float progress) const;
    // Every setting, callback and the timeline back to a new tween's, for one
    // that canStartOver(); the tween system takes it again through add.
    void resetAsNew();
    // The loop being rendered (0-based), valid inside render().
    int renderingLoop() const { return renderingLoop_; }
    bool yoyo() const { return loopType_ == LoopType::Yoyo; }
    bool fire(const Callback& cb);  // false when the tween died inside the callback

    bool relative_ = false;

private:
    friend class TweenSequence;
    friend class TweenSystem;
    bool linkAlive() const;
    // Killed: no further rendering or callbacks; `quiet` skips onKill.
    void die(bool quiet);

    float delay_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = Ease::OutQuad;
    std::optional<AnimationCurve> curve_;
    bool unscaled_ = false;
    bool linked_ = false;
    std::weak_ptr<void> link_;
    const Object* linkTarget_ = nullptr;
    Callback onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;

    bool active_ = true;  // false once killed
    bool playing_ = true;
    bool begun_ = false;
    bool completed_ = false;
    float time_ = 0;       // timeline position including the delay
    float position_ = 0;   // after the delay
    int completedLoops_ = 0;
    int renderingLoop_ = 0;
    TweenSequence* owner_ = nullptr;
    int64_t createdFrame_ = -1;
    bool listed_ = false;  // in the tween system's list
};

using TweenPtr = std::shared_ptr<Tween>;

}  // namespace eng
