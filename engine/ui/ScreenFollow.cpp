/*
 * Each lateUpdate() projects a world point through the main camera, shows or hides the graphics
 * below this object by its depth, and moves the rectangle only while they show.
 */
#include "engine/ui/ScreenFollow.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace eng {

ENG_COMPONENT(ScreenFollow) {
    t.field("target", &ScreenFollow::target);
    t.field("offset", &ScreenFollow::offset);
}

Transform* ScreenFollow::followed() const {
    if (target) return target.get();
    // The nearest ancestor that is not part of the UI.
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (!dynamic_cast<RectTransform*>(t)) return t;
    return nullptr;
}

void ScreenFollow::lateUpdate() {
    auto* rect = dynamic_cast<RectTransform*>(&transform());
    Camera* cam = Camera::main();
    Transform* t = followed();
    if (!rect || !cam || !t) return;
    Vec3 p = cam->worldToScreenPoint(t->position() + offset);
    bool visible = p.z > cam->nearClipPlane;
    // Written on every pass, so a graphic switched off elsewhere comes back on while the point is
    // visible.
    for (Graphic* g : gameObject().getComponentsInChildren<Graphic>(true)) g->setEnabled(visible);
    if (visible) rect->setScreenPosition(Vec2(p.x, p.y));
}

}  // namespace eng
