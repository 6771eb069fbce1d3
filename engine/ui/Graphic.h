#pragma once
// Something a canvas draws and the event system can hit: an image, a text.
// `color` is the element's own colour (what fades change); the tint is the
// colour a Selectable's transition multiplies in.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Draw2D.h"

namespace eng {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The nearest canvas above (or on) this object, or nullptr.
    Canvas* canvas() const;

    void setTint(const Color& c) { tint_ = c; }
    const Color& tint() const { return tint_; }
    // colour × tint × the canvas groups' alpha.
    Color drawColor() const;

    // Triangles in screen pixels for this frame; empty draws nothing.
    virtual void buildMesh(std::vector<Vertex2D>& out) const = 0;
    virtual std::shared_ptr<Texture> mainTexture() const { return nullptr; }
    virtual bool alphaTexture() const { return false; }
    // True when a screen point hits this graphic (its rectangle by default).
    virtual bool raycast(const Vec2& screenPoint) const;
    // Queues this graphic into Draw2D.
    void draw() const;

private:
    Color tint_{1, 1, 1, 1};
};

}  // namespace eng
