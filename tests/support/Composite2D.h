#pragma once
// What the GL renderer makes of the UI's 2D queue, worked out on the CPU for
// single pixels: the batches as queued (every triangle blended in order,
// textures filtered bilinearly with clamped edges), or as the trimmer hands
// them to GL (its draws in their order, each with its pass). Tests compare
// the two to show that trimming and regrouping leave the picture alone.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Draw2D.h"
#include "engine/render/Draw2DTrimmer.h"
#include "engine/render/Texture.h"

namespace test {

inline eng::Color bilinear(const eng::Texture& t, eng::Vec2 uv) {
    const int w = t.width(), h = t.height();
    const float x = uv.x * float(w) - 0.5f, y = uv.y * float(h) - 0.5f;
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - float(x0), fy = y - float(y0);
    float out[4] = {0, 0, 0, 0};
    for (int dy = 0; dy <= 1; ++dy)
        for (int dx = 0; dx <= 1; ++dx) {
            const int tx = std::clamp(x0 + dx, 0, w - 1), ty = std::clamp(y0 + dy, 0, h - 1);
            const float wgt = (dx ? fx : 1 - fx) * (dy ? fy : 1 - fy);
            const uint8_t* p = &t.pixels()[(size_t(ty) * size_t(w) + size_t(tx)) * 4];
            for (int k = 0; k < 4; ++k) out[k] += wgt * float(p[k]) / 255.0f;
        }
    return {out[0], out[1], out[2], out[3]};
}

// Barycentric weights of p in the triangle, or false when p is outside it.
inline bool weights(eng::Vec2 p, const eng::Vertex2D* v, float w[3]) {
    const eng::Vec2 a = v[0].position, b = v[1].position, c = v[2].position;
    const float d = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
    if (std::abs(d) < 1e-12f) return false;
    w[0] = ((b.y - c.y) * (p.x - c.x) + (c.x - b.x) * (p.y - c.y)) / d;
    w[1] = ((c.y - a.y) * (p.x - c.x) + (a.x - c.x) * (p.y - c.y)) / d;
    w[2] = 1 - w[0] - w[1];
    return w[0] >= 0 && w[1] >= 0 && w[2] >= 0;
}

enum class Look { Colour, Texture, Glyph };

// One triangle's colour at p blended over `dst` (straight alpha; blending off writes it as is).
inline bool shade(eng::Vec2 p, const eng::Vertex2D* v, const eng::DrawBatch2D& b, Look look, bool blend,
                  eng::Color& dst) {
    if (b.scissor && (p.x < b.scissorRect.x || p.y < b.scissorRect.y || p.x >= b.scissorRect.x + b.scissorRect.z ||
                      p.y >= b.scissorRect.y + b.scissorRect.w))
        return false;
    float w[3];
    if (!weights(p, v, w)) return false;
    eng::Color c{0, 0, 0, 0};
    eng::Vec2 uv{0, 0};
    for (int i = 0; i < 3; ++i) {
        c.r += w[i] * v[i].color.r;
        c.g += w[i] * v[i].color.g;
        c.b += w[i] * v[i].color.b;
        c.a += w[i] * v[i].color.a;
        uv += w[i] * v[i].uv;
    }
    if (look != Look::Colour) {
        const eng::Color t = b.texture ? bilinear(*b.texture, uv) : eng::Color{1, 1, 1, 1};
        if (look == Look::Glyph) c.a *= t.a;
        else c = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
    }
    if (!blend) {
        dst = {c.r, c.g, c.b, 1};
        return true;
    }
    dst = {c.r * c.a + dst.r * (1 - c.a), c.g * c.a + dst.g * (1 - c.a), c.b * c.a + dst.b * (1 - c.a), 1};
    return true;
}

// The queue as queued: each batch's triangles in order.
inline eng::Color composeQueued(eng::Vec2 p, const std::vector<eng::DrawBatch2D>& batches, eng::Color background) {
    for (const eng::DrawBatch2D& b : batches) {
        const Look look = !b.texture ? Look::Colour : b.alphaTexture ? Look::Glyph : Look::Texture;
        for (size_t i = 0; i + 3 <= b.triangles.size(); i += 3) shade(p, &b.triangles[i], b, look, true, background);
    }
    return background;
}

// The trimmer's draws in their order, each with its pass.
inline eng::Color composeTrimmed(eng::Vec2 p, const eng::Draw2DTrimmer& trim,
                                 const std::vector<eng::DrawBatch2D>& batches, eng::Color background) {
    using P = eng::Draw2DTrimmer::Pass;
    const std::vector<eng::Vertex2D>& v = trim.drawVertices();
    for (const eng::Draw2DTrimmer::Draw& d : trim.draws()) {
        const Look look = d.pass == P::Colour || d.pass == P::ColourOpaque ? Look::Colour
                          : d.pass == P::Glyph                            ? Look::Glyph
                                                                          : Look::Texture;
        const bool blend = d.pass != P::ColourOpaque && d.pass != P::TextureOpaque;
        for (size_t i = d.first; i + 3 <= d.first + d.count; i += 3)
            shade(p, &v[i], batches[d.batch], look, blend, background);
    }
    return background;
}

inline float colourDistance(const eng::Color& a, const eng::Color& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

}  // namespace test
