/*
 * Builds an image's triangles in screen pixels according to its type. buildMesh gathers transform,
 * rectangle, uvs and colour in a MeshBuilder and picks a path: sliced and tiled images work with
 * local corners, the rest with fractions of the rectangle that set position and uv together, so a
 * partial fill cuts the sprite instead of squeezing it. Sliced or tiled images without a sprite,
 * or sliced ones without a border, are drawn as one whole quad. Each path appends to the output
 * and leaves earlier vertices alone.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"

ENG_ENUM_NAMES(eng::Image::Type, "Simple", "Filled", "Sliced", "Tiled")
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
        // With the rectangle at x -50 and 100 wide, a fraction of 0.25 gives x -25 and a uv a
        // quarter of the way across.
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
    // Dividing by the larger component pushes the point out to the square's edge: at 30 degrees
    // (0.87, 0.5) becomes (1, 0.58), then (1, 0.79) as a fraction. Sine and cosine are never both
    // zero, so the division holds.
    d /= std::max(std::fabs(d.x), std::fabs(d.y));
    return (d + Vec2(1)) * 0.5f;
}

void radialFill(MeshBuilder& m, int origin, float amount, bool clockwise) {
    static const float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    float start = kStart[std::clamp(origin, 0, 3)];
    // Angles grow anticlockwise, so a clockwise sweep is negative. The amount must be above 0
    // because the sweep is a divisor below; buildMesh returns early otherwise.
    float sweep = amount * 360.0f * (clockwise ? -1.0f : 1.0f);
    // The fan's edge points: the start, every corner passed, the end.
    std::vector<float> angles{start};
    // Corners from -675 to 765 degrees cover a full turn either way from each start angle.
    for (int k = -8; k <= 8; ++k) {
        float corner = 45.0f + 90.0f * float(k);
        // The corner's progress along the sweep, from 0 to 1. Half a turn clockwise from the
        // bottom runs from -90 to -270 and passes -135 at 0.25 and -225 at 0.75, giving three
        // triangles. Without these points the fan would cut straight across the corners.
        float rel = (corner - start) / sweep;
        if (rel > 0 && rel < 1) angles.push_back(corner);
    }
    // Ordering by progress rather than by angle serves both directions.
    std::sort(angles.begin() + 1, angles.end(),
              [&](float a, float b) { return (a - start) / sweep < (b - start) / sweep; });
    angles.push_back(start + sweep);
    Vec2 centre(0.5f, 0.5f);
    for (size_t i = 0; i + 1 < angles.size(); ++i)
        m.triangle(centre, squarePoint(angles[i] * math::kDeg2Rad), squarePoint(angles[i + 1] * math::kDeg2Rad));
}
// A quad from local corners lo..hi with the texture coordinates given for them.
void localQuad(std::vector<Vertex2D>& out, const Affine2D& toScreen, const Color& color, const Vec2& lo, const Vec2& hi,
               const Vec2& uvLo, const Vec2& uvHi) {
    Vertex2D bl{toScreen.apply(lo), uvLo, color}, tl{toScreen.apply({lo.x, hi.y}), {uvLo.x, uvHi.y}, color},
        tr{toScreen.apply(hi), uvHi, color}, br{toScreen.apply({hi.x, lo.y}), {uvHi.x, uvLo.y}, color};
    out.insert(out.end(), {bl, tl, tr, bl, tr, br});
}

// Nine quads: corners at the border's size (shrunk together when the
// rectangle is smaller than the two borders), edges and middle stretched.
void slicedMesh(std::vector<Vertex2D>& out, const Affine2D& toScreen, const Rect& r, const Sprite& sp,
                const Color& color) {
    // Read as x left, y bottom, z right, w top.
    Vec4 b = sp.border;
    // Borders of 20 and 20 in a width of 30 give 0.75: each becomes 15 and the middle column
    // vanishes.
    float sx = b.x + b.z > r.width && b.x + b.z > 0 ? r.width / (b.x + b.z) : 1.0f;
    float sy = b.y + b.w > r.height && b.y + b.w > 0 ? r.height / (b.y + b.w) : 1.0f;
    // One factor for both axes keeps the corners' proportions.
    float s = std::min(sx, sy);
    const float xs[4] = {r.x, r.x + b.x * s, r.x + r.width - b.z * s, r.x + r.width};
    const float ys[4] = {r.y, r.y + b.y * s, r.y + r.height - b.w * s, r.y + r.height};
    Vec2 u0 = sp.uvMin(), u1 = sp.uvMax();
    const float w = std::max(sp.rect.width, 1.0f), h = std::max(sp.rect.height, 1.0f);
    // These use the unshrunk border, so a shrunken corner still shows its whole part of the
    // sprite.
    const float us[4] = {u0.x, u0.x + (u1.x - u0.x) * b.x / w, u1.x - (u1.x - u0.x) * b.z / w, u1.x};
    const float vs[4] = {u0.y, u0.y + (u1.y - u0.y) * b.y / h, u1.y - (u1.y - u0.y) * b.w / h, u1.y};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Skips cells without area, such as those of a zero border or a vanished middle.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            localQuad(out, toScreen, color, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]});
        }
}

// The sprite repeated at its pixel size from the bottom-left corner; the
// last row and column are cut (with their texture coordinates) at the edge.
void tiledMesh(std::vector<Vertex2D>& out, const Affine2D& toScreen, const Rect& r, const Sprite& sp,
               const Color& color) {
    const float tw = sp.rect.width, th = sp.rect.height;
    if (tw <= 0 || th <= 0 || r.width <= 0 || r.height <= 0) return;
    constexpr int kMaxTiles = 4096;  // a mistaken size must not build a huge mesh
    // Nothing is drawn above the limit; 640 by 640 with 10-pixel tiles is exactly 4096 and still
    // passes.
    if ((r.width / tw) * (r.height / th) > float(kMaxTiles)) return;
    Vec2 u0 = sp.uvMin(), u1 = sp.uvMax();
    // The small tolerance keeps rounding from adding a sliver of a tile at the edge.
    for (float y = 0; y < r.height - 1e-3f; y += th)
        for (float x = 0; x < r.width - 1e-3f; x += tw) {
            // Width 100 with tiles of 30: the fourth starts at 90 and keeps a third of its width
            // and of its u range.
            float fx = std::min(1.0f, (r.width - x) / tw), fy = std::min(1.0f, (r.height - y) / th);
            localQuad(out, toScreen, color, {r.x + x, r.y + y}, {r.x + x + tw * fx, r.y + y + th * fy}, u0,
                      {u0.x + (u1.x - u0.x) * fx, u0.y + (u1.y - u0.y) * fy});
        }
}
}  // namespace

Rect Image::drawnRect() const {
    RectTransform* rt = rectTransform();
    if (!rt) return {};
    Rect r = rt->rect();
    // Empty rectangles are returned as they are, before the height is used as a divisor.
    if (!preserveAspect || !sprite || r.width <= 0 || r.height <= 0) return r;
    float aspect = sprite->aspect();
    Vec2 size = r.size();
    // A square sprite in a 200 by 100 rectangle is drawn 100 by 100, centred.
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
    if (type == Type::Sliced && sprite && sprite->hasBorder()) {
        slicedMesh(out, m.toScreen, m.rect, *sprite, m.color);
        return;
    }
    if (type == Type::Tiled && sprite) {
        tiledMesh(out, m.toScreen, m.rect, *sprite, m.color);
        return;
    }
    if (type != Type::Filled) {
        m.quad({0, 0}, {1, 1});
        return;
    }
    float amount = math::clamp01(fillAmount);
    // NaN fails every comparison, so it needs its own test to draw nothing.
    if (std::isnan(fillAmount) || amount <= 0) return;
    switch (fillMethod) {
        case FillMethod::Horizontal:
            // An amount of 0.25 from the right covers fractions 0.75 to 1; an origin other than
            // Right fills from the left.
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
