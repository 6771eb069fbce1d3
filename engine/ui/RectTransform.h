#pragma once
// A UI object's rectangle, laid out inside its parent's rectangle by anchors
// (fractions of the parent), a pivot (fraction of itself) and offsets in
// canvas units. The root of a canvas covers the screen divided by the
// canvas's scale factor; a rectangle with no rectangle above it lays out
// against the whole screen. Screen positions are pixels from the bottom-left.
// localScale (x, y) and the rotation about Z apply around the pivot.
#include <string>

#include "engine/core/Transform.h"

namespace eng {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool contains(const Vec2& p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

// A 2D affine map (columns: x axis, y axis, origin).
struct Affine2D {
    Vec2 ax{1, 0}, ay{0, 1}, origin{0, 0};
    Vec2 apply(const Vec2& p) const { return origin + ax * p.x + ay * p.y; }
    Affine2D operator*(const Affine2D& o) const {
        return {ax * o.ax.x + ay * o.ax.y, ax * o.ay.x + ay * o.ay.y, apply(o.origin)};
    }
    // False when the map is degenerate (a zero scale).
    bool inverse(Affine2D& out) const;
};

enum class Axis { Horizontal, Vertical };

class RectTransform : public Transform {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};  // pivot relative to the anchor reference point
    Vec2 sizeDelta{100, 100};     // size minus the anchors' span

    // Offsets of the lower-left / upper-right corners from their anchors.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void setOffsetMin(const Vec2& v);
    void setOffsetMax(const Vec2& v);
    // Sets the size along one axis, keeping the anchors.
    void setSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in its own units, relative to the pivot.
    Rect rect() const;
    // Corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
    void getWorldCorners(Vec2 out[4]) const;
    // Axis-aligned bounds of the corners in screen pixels.
    Rect screenRect() const;
    // The pivot in screen pixels; setting it moves anchoredPosition.
    Vec2 screenPosition() const;
    void setScreenPosition(const Vec2& p);
    bool containsScreenPoint(const Vec2& p) const;
    // Screen pixels <-> this rectangle's own units (pivot at the origin).
    Affine2D localToScreen() const;
    bool screenToLocal(const Vec2& screen, Vec2& local) const;

    // A new active UI object (layer UI) carrying a RectTransform.
    static RectTransform* create(const std::string& name, Transform* parent = nullptr);

private:
    // The parent rectangle (in the parent's own units) and its map to the screen.
    void parentFrame(Rect& parentRect, Affine2D& parentToScreen) const;
    Rect parentRect() const;
    bool isCanvasRoot(float& scaleFactor) const;
};

}  // namespace eng
