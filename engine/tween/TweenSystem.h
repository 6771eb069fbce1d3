#pragma once
// Steps every live tween once a frame, with scaled or real time as each asks.
// Tweens made during a frame start moving on the next one.
#include <memory>
#include <vector>

#include "engine/core/System.h"
#include "engine/tween/Tween.h"

namespace eng {

class TweenSystem : public System {
public:
    int order() const override { return 20; }
    void update(float dt) override;
    void reset() override;

    void add(const TweenPtr& tween);
    // Tweens linked to the target; returns how many were killed.
    int kill(const Object* target, bool complete);
    void killAll(bool complete);
    size_t activeCount() const;

private:
    std::vector<TweenPtr> tweens_;
};

}  // namespace eng
