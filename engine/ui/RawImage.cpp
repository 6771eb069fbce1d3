#include "engine/ui/RawImage.h"

#include "engine/core/Reflection.h"

namespace eng {

void RawImage::buildMesh(std::vector<Vertex2D>& out) const {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Vec2 c[4];
    rt->getWorldCorners(c);
    // uvRect counts from the image's bottom; the renderer's v = 0 is its top row.
    Vec2 lo{uvRect.x, 1 - uvRect.y}, hi{uvRect.x + uvRect.width, 1 - (uvRect.y + uvRect.height)};
    Color col = drawColor();
    Vertex2D bl{c[0], lo, col}, tl{c[1], {lo.x, hi.y}, col}, tr{c[2], hi, col}, br{c[3], {hi.x, lo.y}, col};
    out.insert(out.end(), {bl, tl, tr, bl, tr, br});
}

ENG_COMPONENT(RawImage) {
    t.base<Graphic>();
    t.field("texture", &RawImage::texture);
}

}  // namespace eng
