/*
 * Keeps the landing slot of the key effect over a HUD icon. awake publishes the canvas and places
 * the slot once, so it is right before the first lateUpdate, which then repeats the placing every
 * frame.
 */
#include "game/ui/level/CanvasForEffect.h"

#include <string>

#include "engine/core/Content.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

eng::Ref<CanvasForEffect> CanvasForEffect::canvasForEffect;

ENG_COMPONENT(CanvasForEffect) {
    t.field("keyTarget", &CanvasForEffect::keyTarget);
    t.field("keyDepth", &CanvasForEffect::keyDepth);
}

void CanvasForEffect::awake() {
    canvasForEffect = this;
    placeKeySlot();
}

void CanvasForEffect::lateUpdate() { placeKeySlot(); }

void CanvasForEffect::onDestroy() {
    if (canvasForEffect.get() == this) canvasForEffect.reset();
}

void CanvasForEffect::placeKeySlot() {
    eng::GameObject* target = keyTarget.get();
    // Only a RectTransform has a screen rectangle; a target with a plain transform counts as no
    // target.
    auto* rect = target ? dynamic_cast<eng::RectTransform*>(&target->transform()) : nullptr;
    static const std::string kSlot = "KEYS_UI/KeyCont/helper";  // made once: this runs every frame
    eng::GameObject* slot = eng::Content::child(gameObject(), kSlot);
    eng::Camera* cam = eng::Camera::main();
    // With a piece missing the slot stays where it was, and the next frame tries again.
    if (!rect || !slot || !cam) return;
    const eng::Vec2 at = rect->screenRect().center();
    slot->transform().setPosition(cam->screenToWorldPoint(eng::Vec3(at, keyDepth)));
}
