#include "engine/ui/RawImage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"

namespace eng {

namespace {
Camera* cameraOf(const Ref<GameObject>& source) { return source ? source->getComponent<Camera>() : nullptr; }
}  // namespace

std::shared_ptr<Texture> RawImage::mainTexture() const {
    if (Camera* cam = cameraOf(sourceCamera)) return cam->targetTexture();
    return texture;
}

void RawImage::buildMesh(std::vector<Vertex2D>& out) const {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Vec2 c[4];
    rt->getWorldCorners(c);
    // uvRect counts from the image's bottom; the renderer's v = 0 is its top
    // row, except in a camera's picture, which GL fills from the bottom row.
    Vec2 lo{uvRect.x, 1 - uvRect.y}, hi{uvRect.x + uvRect.width, 1 - (uvRect.y + uvRect.height)};
    if (cameraOf(sourceCamera)) {
        lo.y = uvRect.y;
        hi.y = uvRect.y + uvRect.height;
    }
    Color col = drawColor();
    Vertex2D bl{c[0], lo, col}, tl{c[1], {lo.x, hi.y}, col}, tr{c[2], hi, col}, br{c[3], {hi.x, lo.y}, col};
    out.insert(out.end(), {bl, tl, tr, bl, tr, br});
}

ENG_COMPONENT(RawImage) {
    t.base<Graphic>();
    t.field("texture", &RawImage::texture);
    t.field("sourceCamera", &RawImage::sourceCamera);
}

}  // namespace eng
