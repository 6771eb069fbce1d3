/*
 * Pointer events only set two flags, over_ and pressed_, and lateUpdate() turns them into a single
 * tint, so the handlers never touch the graphic.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace eng {

bool Selectable::isInteractable() const { return interactable && CanvasGroup::effectiveInteractable(gameObject()); }

// May return null when neither a target nor an own graphic exists, so callers check it.
Graphic* Selectable::graphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return getComponent<Graphic>();
}

void Selectable::awake() {
    if (Graphic* g = graphic()) g->setTint(normalColor);
}

// The tint follows the state every frame, so groups turning interaction off show at once.
void Selectable::lateUpdate() {
    Graphic* g = graphic();
    if (!g) return;
    // The order is the priority: disabled hides a press, and a press hides the highlight.
    if (!isInteractable()) g->setTint(disabledColor);
    else if (pressed_) g->setTint(pressedColor);
    else if (over_) g->setTint(highlightedColor);
    else g->setTint(normalColor);
}

void Selectable::onDisable() {
    // Without this reset a press or hover held at this moment could still tint the control once it
    // is enabled again.
    over_ = pressed_ = false;
    if (Graphic* g = graphic()) g->setTint(normalColor);
}

void Selectable::onPointerEnter(PointerEventData&) { over_ = true; }
void Selectable::onPointerExit(PointerEventData&) { over_ = false; }
void Selectable::onPointerDown(PointerEventData&) {
    if (isInteractable()) pressed_ = true;
}
// Clears without asking isInteractable(), so a control turned off in mid-press does not stay
// pressed.
void Selectable::onPointerUp(PointerEventData&) { pressed_ = false; }

ENG_COMPONENT(Selectable) {
    t.field("interactable", &Selectable::interactable);
    t.field("targetGraphic", &Selectable::targetGraphic);
    t.field("normalColor", &Selectable::normalColor);
    t.field("highlightedColor", &Selectable::highlightedColor);
    t.field("pressedColor", &Selectable::pressedColor);
    t.field("disabledColor", &Selectable::disabledColor);
}

}  // namespace eng
