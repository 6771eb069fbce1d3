/*
 * Switches a toggle's value through one path, apply(), shared by clicks, setters and start(). It
 * stores the value, turns group siblings off, updates the graphic and only then raises the event,
 * so siblings raise theirs first.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Graphic.h"

namespace eng {

// A value set before start() runs wins over the content file's.
void Toggle::start() {
    if (!initialised_) apply(isOnInitially, false);
}

void Toggle::setIsOn(bool on) { apply(on, true); }
void Toggle::setIsOnWithoutNotify(bool on) { apply(on, false); }

void Toggle::apply(bool on, bool notify) {
    initialised_ = true;
    bool changed = on != isOn_;
    isOn_ = on;
    // Switching a sibling off never enters this branch, so the recursion goes one level deep.
    if (on && group) {
        // Siblings in the same group switch off.
        for (Toggle* other : group->getComponentsInChildren<Toggle>(true))
            if (other != this && other->group == group && other->isOn_) other->apply(false, notify);
    }
    showGraphic();
    if (changed && notify) onValueChanged.raise(on);
}

void Toggle::showGraphic() const {
    if (Graphic* g = graphic.get()) g->setEnabled(isOn_);
}

void Toggle::onPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    // In a group, a toggle that is on stays on.
    if (isOn_ && group) return;
    setIsOn(!isOn_);
}

ENG_COMPONENT(Toggle) {
    t.base<Selectable>();
    t.field("isOn", &Toggle::isOnInitially);
    t.field("graphic", &Toggle::graphic);
    t.field("group", &Toggle::group);
}

}  // namespace eng
