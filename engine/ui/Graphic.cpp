/*
 * Holds what all canvas graphics share: colour mixing, rectangle hit testing and drawing. draw has
 * the subclass fill a shared vertex list through buildMesh and queues it with the subclass's
 * texture.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace eng {

// Null when the object's transform is not a RectTransform; raycast then never hits.
RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

Canvas* Graphic::canvas() const { return getComponentInParent<Canvas>(); }

Color Graphic::drawColor() const {
    Color c{color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
    c.a *= CanvasGroup::effectiveAlpha(gameObject());
    return c;
}

bool Graphic::raycast(const Vec2& p) const {
    RectTransform* rt = rectTransform();
    return rt && rt->containsScreenPoint(p);
}

void Graphic::draw() const {
    // One buffer for every graphic: its storage stays from draw to draw.
    static std::vector<Vertex2D> v;
    // The list still holds the vertices of the previously drawn graphic.
    v.clear();
    buildMesh(v);
    if (!v.empty()) Draw2D::triangles(v, mainTexture(), alphaTexture());
}

ENG_COMPONENT(Graphic) {
    t.field("color", &Graphic::color);
    t.field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace eng
