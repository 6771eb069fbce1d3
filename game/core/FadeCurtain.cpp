/*
 * Drives the opacity of an image from the progress of the animator's fade states.
 */
#include "game/core/FadeCurtain.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Graphic.h"

ENG_COMPONENT(FadeCurtain) {
    t.field("animator", &FadeCurtain::animator);
    t.field("image", &FadeCurtain::image);
}

void FadeCurtain::awake() {
    // Looks on the own object only when no reference was set.
    if (!animator) animator = getComponent<eng::Animator>();
    if (!image) image = getComponent<eng::Graphic>();
    if (image) image->color.a = 0;
}

void FadeCurtain::lateUpdate() {
    if (!animator || !image) return;
    const std::string state = animator->currentStateName();
    float t = std::clamp(animator->normalizedTime(), 0.0f, 1.0f);
    // At a quarter of the state alpha is 0.25 here and 0.75 for "Fade_out"; other states leave it
    // unchanged.
    if (state == "Fade_in") image->color.a = t;
    else if (state == "Fade_out") image->color.a = 1 - t;
}
