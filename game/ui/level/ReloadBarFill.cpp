/*
 * Copies an animation's progress into an image's fill amount each frame, from the two references
 * that awake looked up.
 */
#include "game/ui/level/ReloadBarFill.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Content.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"

ENG_COMPONENT(ReloadBarFill) {}

void ReloadBarFill::awake() {
    _anim = eng::Content::component<eng::Animator>(gameObject(), "Animator");
    _fill = eng::Content::childComponent<eng::Image>(gameObject(), "Fill", "Image");
}

void ReloadBarFill::lateUpdate() {
    eng::Animator* anim = _anim.get();
    eng::Image* fill = _fill.get();
    if (!anim || !fill) return;
    // The clamp keeps the bar full once the progress passes 1, so 1.3 still shows as 1.
    fill->fillAmount = anim->currentStateName() == "reload" ? std::clamp(anim->normalizedTime(), 0.0f, 1.0f) : 0.0f;
}
