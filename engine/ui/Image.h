#pragma once
// A rectangle of colour or of a sprite, shown whole or partly filled:
// horizontally, vertically, or as a pie (Radial360) from an origin edge.
// Sliced stretches only the middle of a sprite with a border (its corners
// keep their size, so rounded buttons scale without blurring); Tiled repeats
// the sprite at its own pixel size (a magazine of cartridges).
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace eng {

class Image : public Graphic {
public:
    enum class Type { Simple, Filled, Sliced, Tiled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // fillOrigin: Horizontal 0 left / 1 right; Vertical 0 bottom / 1 top;
    // Radial360 0 bottom, 1 right, 2 top, 3 left.
    enum OriginHorizontal { Left = 0, Right = 1 };
    enum OriginVertical { Bottom = 0, Top = 1 };

    std::shared_ptr<Sprite> sprite;  // nullptr: plain colour
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;   // 0..1; values outside are clamped when drawn
    bool fillClockwise = true;
    bool preserveAspect = false;

    void buildMesh(std::vector<Vertex2D>& out) const override;
    std::shared_ptr<Texture> mainTexture() const override;
    // The drawn rectangle in its own units (shrunk to the sprite's aspect when asked).
    Rect drawnRect() const;
};

}  // namespace eng
