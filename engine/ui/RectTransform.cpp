/*
 * Nothing is cached here: each query walks up the parent chain, so a changed anchor, pivot or
 * offset shows in the next call. rect() climbs through parentRect() for sizes alone, while
 * localToScreen() climbs through parentFrame() and multiplies in one affine map per level. A root
 * canvas, or a parent that is no RectTransform, ends the climb. Corners, bounds, hit tests and
 * screen placement are built on those two results, and the setters write only anchoredPosition and
 * sizeDelta.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/ContentLoader.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Reflection.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"

namespace eng {

// The result must go to another object than this one: out.ax is written while ax is still needed
// for out.ay and the origin. On false, out is left untouched.
bool Affine2D::inverse(Affine2D& out) const {
    float det = ax.x * ay.y - ay.x * ax.y;
    if (std::fabs(det) < 1e-12f) return false;
    float inv = 1.0f / det;
    out.ax = Vec2(ay.y, -ax.y) * inv;
    out.ay = Vec2(-ay.x, ax.x) * inv;
    // Chosen so that the old origin maps back to zero: with scale 2 and origin (10, 20) the
    // inverse has scale 0.5 and origin (-5, -10).
    out.origin = -(out.ax * origin.x + out.ay * origin.y);
    return true;
}

namespace {
Vec2 screenSize() { return {float(Screen::width()), float(Screen::height())}; }

Affine2D translateRotateScale(const Vec2& t, float radians, const Vec2& s) {
    float c = std::cos(radians), sn = std::sin(radians);
    // Scaling the already rotated axes means a point is scaled first, then turned, then moved.
    return {Vec2(c, sn) * s.x, Vec2(-sn, c) * s.y, t};
}
}  // namespace

bool RectTransform::isCanvasRoot(float& scaleFactor) const {
    Canvas* c = gameObject().getComponent<Canvas>();
    if (!c || !c->isRootCanvas()) return false;
    scaleFactor = c->scaleFactor();
    return true;
}

// The parent's rectangle alone: a rectangle's size never needs the parent's
// placement, and asking for both at every level costs twice per level.
Rect RectTransform::parentRect() const {
    // The cast gives null for a missing parent and for a plain Transform alike, so a rectangle
    // further up beyond a plain Transform is not considered.
    if (auto* p = dynamic_cast<RectTransform*>(parent())) return p->rect();
    Vec2 s = screenSize();
    return {0, 0, s.x, s.y};
}

void RectTransform::parentFrame(Rect& parentRect, Affine2D& parentToScreen) const {
    if (auto* p = dynamic_cast<RectTransform*>(parent())) {
        parentRect = p->rect();
        parentToScreen = p->localToScreen();
        return;
    }
    // No rectangle above: lay out against the whole screen, pixels as units.
    Vec2 s = screenSize();
    parentRect = {0, 0, s.x, s.y};
    parentToScreen = Affine2D{};
}

Vec2 RectTransform::offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
Vec2 RectTransform::offsetMax() const { return anchoredPosition + sizeDelta * (Vec2(1) - pivot); }

// Moves the lower-left corner and keeps the upper-right one. Size 100, pivot 0.5 and position 10
// span -40 to 60; a new minimum of -20 gives d = 20, size 80 and position 20, which still ends at
// 60.
void RectTransform::setOffsetMin(const Vec2& v) {
    Vec2 d = v - offsetMin();
    sizeDelta -= d;
    anchoredPosition += d * (Vec2(1) - pivot);
}

void RectTransform::setOffsetMax(const Vec2& v) {
    Vec2 d = v - offsetMax();
    sizeDelta += d;
    anchoredPosition += d * pivot;
}

void RectTransform::setSizeWithCurrentAnchors(Axis axis, float size) {
    const Rect pr = parentRect();
    int i = axis == Axis::Horizontal ? 0 : 1;
    // The anchors already supply part of the size: in a parent 400 wide with anchors at 0.25 and
    // 0.75, a size of 250 needs a sizeDelta of 50.
    sizeDelta[i] = size - pr.size()[i] * (anchorMax[i] - anchorMin[i]);
}

Rect RectTransform::rect() const {
    Vec2 size;
    float scale = 1;
    if (isCanvasRoot(scale)) {
        // A root canvas ignores its anchors and sizeDelta: 1920 pixels at scale 2 are 960 units.
        size = screenSize() / (scale > 0 ? scale : 1.0f);
    } else {
        size = parentRect().size() * (anchorMax - anchorMin) + sizeDelta;
    }
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Affine2D RectTransform::localToScreen() const {
    float scale = 1;
    // This origin cancels the -pivot * size in rect(), so the canvas's lower-left corner lands on
    // pixel (0, 0).
    if (isCanvasRoot(scale)) return {Vec2(scale, 0), Vec2(0, scale), pivot * screenSize()};
    Rect pr;
    Affine2D parentToScreen;
    parentFrame(pr, parentToScreen);
    Vec2 anchorRef = pr.min() + pr.size() * (anchorMin + (anchorMax - anchorMin) * pivot);
    // Only the direction of the turned x axis within the screen plane is kept, as one angle about
    // Z.
    Vec3 xAxis = localRotation() * Vec3(1, 0, 0);
    float angle = std::atan2(xAxis.y, xAxis.x);
    Vec2 s(localScale().x, localScale().y);
    return parentToScreen * translateRotateScale(anchorRef + anchoredPosition, angle, s);
}

bool RectTransform::screenToLocal(const Vec2& screen, Vec2& local) const {
    Affine2D inv;
    if (!localToScreen().inverse(inv)) return false;
    local = inv.apply(screen);
    return true;
}

void RectTransform::getWorldCorners(Vec2 out[4]) const {
    Rect r = rect();
    Affine2D m = localToScreen();
    out[0] = m.apply(r.min());
    out[1] = m.apply({r.x, r.y + r.height});
    out[2] = m.apply(r.max());
    out[3] = m.apply({r.x + r.width, r.y});
}

Rect RectTransform::screenRect() const {
    Vec2 c[4];
    getWorldCorners(c);
    Vec2 lo = c[0], hi = c[0];
    for (const Vec2& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vec2 RectTransform::screenPosition() const { return localToScreen().origin; }

void RectTransform::setScreenPosition(const Vec2& p) {
    float scale = 1;
    if (isCanvasRoot(scale)) return;  // a canvas covers the screen
    Rect pr;
    Affine2D parentToScreen, inv;
    parentFrame(pr, parentToScreen);
    if (!parentToScreen.inverse(inv)) return;
    // Both points are taken into the parent's units before subtracting, so anchors and pivot drop
    // out: under a parent scaled by 2, a move of 10 pixels adds 5.
    anchoredPosition += inv.apply(p) - inv.apply(screenPosition());
}

bool RectTransform::containsScreenPoint(const Vec2& p) const {
    Vec2 local;
    // Testing in local units follows the rectangle's real shape when it is rotated, unlike
    // screenRect(). A degenerate map contains no point.
    return screenToLocal(p, local) && rect().contains(local);
}

RectTransform* RectTransform::create(const std::string& name, Transform* parent) {
    Json j = {{"name", name}, {"layer", Layers::UI}, {"transform", {{"type", "RectTransform"}}}};
    std::string error;
    GameObject* go = ContentLoader::buildObject("(code)", j, parent, &error);
    if (!go) {
        Debug::log("RectTransform: cannot create '" + name + "': " + error);
        return nullptr;
    }
    return dynamic_cast<RectTransform*>(&go->transform());
}

ENG_COMPONENT(RectTransform) {
    t.base<Transform>();
    t.field("anchorMin", &RectTransform::anchorMin);
    t.field("anchorMax", &RectTransform::anchorMax);
    t.field("pivot", &RectTransform::pivot);
    t.field("anchoredPosition", &RectTransform::anchoredPosition);
    t.field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace eng
