/*
 * Holds the tweens that are not driven by a sequence and steps them in update(), which then drops
 * those that died or joined a sequence. Callbacks may add or kill tweens at any moment, so the
 * loops that run them use a fixed count or a copy of the list.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace eng {

ENG_REGISTER_SYSTEM(TweenSystem);

void TweenSystem::add(const TweenPtr& tween) {
    if (!tween) return;
    tween->createdFrame_ = Time::frameCount();
    tween->listed_ = true;
    tweens_.push_back(tween);
}

void TweenSystem::update(float dt) {
    const int64_t frame = Time::frameCount();
    const float real = Time::unscaledDeltaTime();
    // Tweens made by callbacks during this pass wait for the next frame.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        // A copy of the pointer, as a callback that adds a tween may reallocate the list.
        TweenPtr t = tweens_[i];
        if (!t->isActive() || t->owner_ || t->createdFrame_ == frame) continue;
        t->advance(t->unscaled() ? real : dt);
    }
    std::erase_if(tweens_, [](const TweenPtr& t) {
        const bool drop = !t->isActive() || t->owner_;
        // Clearing this is what lets canStartOver() accept a dead tween.
        if (drop) t->listed_ = false;
        return drop;
    });
}

void TweenSystem::reset() {
    auto all = std::move(tweens_);
    tweens_.clear();
    for (auto& t : all) {
        t->listed_ = false;
        t->die(true);
    }
}

int TweenSystem::kill(const Object* target, bool complete) {
    int killed = 0;
    // Iterates over a copy because completion and kill callbacks may add tweens to the list.
    auto list = tweens_;
    for (auto& t : list)
        if (t->isActive() && !t->owner_ && t->linkedTo(target)) {
            t->kill(complete);
            ++killed;
        }
    return killed;
}

void TweenSystem::killAll(bool complete) {
    auto list = tweens_;
    for (auto& t : list)
        if (!t->owner_) t->kill(complete);
}

// Dead tweens stay listed until the end of the next update(), so the list size alone would count
// too many.
size_t TweenSystem::activeCount() const {
    return size_t(std::count_if(tweens_.begin(), tweens_.end(),
                                [](const TweenPtr& t) { return t->isActive() && !t->owner_; }));
}

}  // namespace eng
