#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"

ENG_ENUM_NAMES(eng::Image::Type, "Simple", "Filled")
ENG_ENUM_NAMES(eng::Image::FillMethod, "Horizontal", "Vertical", "Radial360")

namespace eng {

namespace {
struct MeshBuilder {
    Affine2D toScreen;
    Rect rect;
    Vec2 uvMin, uvMax;
    Color color;
    std::vector<Vertex2D>& out;

    // A point given as a fraction of the rectangle (0..1 on both axes).
    Vertex2D at(const Vec2& f) const {
        Vec2 local = rect.min() + rect.size() * f;
        return {toScreen.apply(local), uvMin + (uvMax - uvMin) * f, color};
    }
    void quad(const Vec2& lo, const Vec2& hi) {
        Vertex2D bl = at(lo), tl = at({lo.x, hi.y}), tr = at(hi), br = at({hi.x, lo.y});
        out.insert(out.end(), {bl, tl, tr, bl, tr, br});
    }
    void triangle(const Vec2& a, const Vec2& b, const Vec2& c) { out.insert(out.end(), {at(a), at(b), at(c)}); }
};

// Where a ray from the centre at this angle leaves the square [-1, 1]², as a fraction 0..1.
Vec2 squarePoint(float radians) {
    Vec2 d(std::cos(radians), std::sin(radians));
    d /= std::max(std::fabs(d.x), std::fabs(d.y));
    return (d + Vec2(1)) * 0.5f;
}

void radialFill(MeshBuilder& m, int origin, float amount, bool clockwise) {
    static const float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    float start = kStart[std::clamp(origin, 0, 3)];
    float sweep = amount * 360.0f * (clockwise ? -1.0f : 1.0f);
    // The fan's edge points: the start, every corner passed, the end.
    std::vector<float> angles{start};
    for (int k = -8; k <= 8; ++k) {
        float corner = 45.0f + 90.0f * float(k);
        float rel = (corner - start) / sweep;
        if (rel > 0 && rel < 1) angles.push_back(corner);
    }
    std::sort(angles.begin() + 1, angles.end(),
              [&](float a, float b) { return (a - start) / sweep < (b - start) / sweep; });
    angles.push_back(start + sweep);
    Vec2 centre(0.5f, 0.5f);
    for (size_t i = 0; i + 1 < angles.size(); ++i)
        m.triangle(centre, squarePoint(angles[i] * math::kDeg2Rad), squarePoint(angles[i + 1] * math::kDeg2Rad));
}
}  // namespace

Rect Image::drawnRect() const {
    RectTransform* rt = rectTransform();
    if (!rt) return {};
    Rect r = rt->rect();
    if (!preserveAspect || !sprite || r.width <= 0 || r.height <= 0) return r;
    float aspect = sprite->aspect();
    Vec2 size = r.size();
    if (size.x / size.y > aspect) size.x = size.y * aspect;
    else size.y = size.x / aspect;
    Vec2 c = r.center();
    return {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
}

std::shared_ptr<Texture> Image::mainTexture() const { return sprite ? sprite->texture : nullptr; }

void Image::buildMesh(std::vector<Vertex2D>& out) const {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    MeshBuilder m{rt->localToScreen(), drawnRect(), sprite ? sprite->uvMin() : Vec2(0),
                  sprite ? sprite->uvMax() : Vec2(1), drawColor(), out};
    if (type == Type::Simple) {
        m.quad({0, 0}, {1, 1});
        return;
    }
    float amount = math::clamp01(fillAmount);
    if (std::isnan(fillAmount) || amount <= 0) return;
    switch (fillMethod) {
        case FillMethod::Horizontal:
            if (fillOrigin == Right) m.quad({1 - amount, 0}, {1, 1});
            else m.quad({0, 0}, {amount, 1});
            break;
        case FillMethod::Vertical:
            if (fillOrigin == Top) m.quad({0, 1 - amount}, {1, 1});
            else m.quad({0, 0}, {1, amount});
            break;
        case FillMethod::Radial360:
            radialFill(m, fillOrigin, amount, fillClockwise);
            break;
    }
}

ENG_COMPONENT(Image) {
    t.base<Graphic>();
    t.field("sprite", &Image::sprite);
    t.field("imageType", &Image::type);  // "type" names the component in content files
    t.field("fillMethod", &Image::fillMethod);
    t.field("fillOrigin", &Image::fillOrigin);
    t.field("fillAmount", &Image::fillAmount);
    t.field("fillClockwise", &Image::fillClockwise);
    t.field("preserveAspect", &Image::preserveAspect);
}

}  // namespace eng
