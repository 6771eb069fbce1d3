#pragma once
// A texture drawn straight into a rectangle, with a UV rectangle.
#include <memory>

#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace eng {

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;  // nullptr: plain colour
    // An object whose camera draws into a texture: the image shows that
    // picture instead of `texture`.
    Ref<GameObject> sourceCamera;
    Rect uvRect{0, 0, 1, 1};

    void buildMesh(std::vector<Vertex2D>& out) const override;
    std::shared_ptr<Texture> mainTexture() const override;
};

}  // namespace eng
