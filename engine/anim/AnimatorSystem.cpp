/*
 * Keeps a list of registered animators without duplicates. update steps a copy of it, so add and
 * remove may run while the loop is going.
 */
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace eng {

ENG_REGISTER_SYSTEM(AnimatorSystem);

void AnimatorSystem::add(Animator* a) {
    for (auto& r : animators_)
        if (r.get() == a) return;
    animators_.emplace_back(a);
}

void AnimatorSystem::remove(Animator* a) {
    std::erase_if(animators_, [a](const Ref<Animator>& r) { return r.address() == a; });
}

void AnimatorSystem::update(float dt) {
    // Events may destroy or disable animators; step a snapshot.
    stepping_.assign(animators_.begin(), animators_.end());
    const float real = Time::unscaledDeltaTime();
    for (auto& r : stepping_)
        if (Animator* a = r.get())
            if (a->isActiveAndEnabled()) a->step(a->unscaledTime ? real : dt);
    stepping_.clear();
    // References that have become empty are dropped here, after the loop, so dead animators do not
    // pile up.
    std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
}

}  // namespace eng
