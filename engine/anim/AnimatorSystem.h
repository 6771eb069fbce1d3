#pragma once
// Steps every enabled animator once a frame with the scaled frame time
// (real time for animators that ask for it).
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/System.h"

namespace eng {

class Animator;

class AnimatorSystem : public System {
public:
    int order() const override { return 10; }
    void update(float dt) override;
    void reset() override { animators_.clear(); }

    void add(Animator* a);
    void remove(Animator* a);
    size_t count() const { return animators_.size(); }

private:
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<Animator>> stepping_;  // update's snapshot, its room kept
};

}  // namespace eng
