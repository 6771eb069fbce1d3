/*
 * Turns particles, trails and lines into triangle lists that face the camera, appended to the
 * caller's vertex vector. Each particle becomes one quad spanned by the given right and up axes.
 * Trails and lines first build parallel arrays of points, widths and colours, which strip turns
 * into a ribbon of quads. No state is kept between calls, and the output vector is not cleared
 * here.
 */
#include "engine/render/EffectGeometry.h"

#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

namespace eng {

namespace {
Color times(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

void EffectGeometry::particles(const ParticleSystem& ps, const Vec3& right, const Vec3& up,
                               std::vector<EffectVertex>& out) {
    const bool local = ps.simulationSpace == ParticleSimulationSpace::Local;
    const Mat4& toWorld = ps.transform().localToWorldMatrix();
    Color tint = ps.material ? ps.material->color : Color{};
    for (const Particle& p : ps.particles()) {
        // Age runs from 0 at birth to 1 at death: with 1 left of 4 it is 0.75, so an end
        // multiplier of 0 shrinks a size of 2 to 0.5. A lifetime of 0 counts as new, avoiding the
        // division.
        float age = p.startLifetime > 0 ? 1 - p.remainingLifetime / p.startLifetime : 0;
        float size = p.size * math::lerp(1, ps.endSizeMultiplier, age);
        Color c = times(p.color, tint);
        if (ps.colorOverLifetime) c = times(c, Color::lerp({1, 1, 1, 1}, ps.endColor, age));
        Vec3 center = local ? Vec3(toWorld * Vec4(p.position, 1)) : p.position;
        Vec3 r = right * (size * 0.5f), u = up * (size * 0.5f);
        EffectVertex v[4] = {{center - r - u, {0, 0}, c},
                             {center - r + u, {0, 1}, c},
                             {center + r + u, {1, 1}, c},
                             {center + r - u, {1, 0}, c}};
        for (int i : {0, 1, 2, 0, 2, 3}) out.push_back(v[i]);
    }
}

void EffectGeometry::trail(const TrailRenderer& t, float now, const Vec3& cam, std::vector<EffectVertex>& out) {
    std::vector<Vec3> pts;
    std::vector<float> widths;
    std::vector<Color> colors;
    Color tint = t.drawColor();
    // Keeps the three arrays in step, since strip reads them by one index. Without a positive
    // trail time even the head takes the end width and colour.
    auto add = [&](const Vec3& p, float age) {
        // 0 at the head, 1 at the tail end of life.
        float k = t.time > 0 ? math::clamp01(age / t.time) : 1;
        pts.push_back(p);
        widths.push_back(math::lerp(t.startWidth, t.endWidth, k));
        colors.push_back(times(Color::lerp(t.startColor, t.endColor, k), tint));
    };
    for (const TrailPoint& p : t.points()) add(p.position, now - p.birth);
    Vec3 head = t.transform().position();
    // A head lying on the newest sample would only add a segment of no length.
    if (pts.empty() || glm::length(head - pts.back()) > 1e-5f) add(head, 0);
    strip(pts, widths, colors, cam, out);
}

void EffectGeometry::line(const LineRenderer& l, const Vec3& cam, std::vector<EffectVertex>& out) {
    std::vector<Vec3> pts = l.worldPositions();
    std::vector<float> widths;
    std::vector<Color> colors;
    Color tint = l.drawColor();
    for (size_t i = 0; i < pts.size(); ++i) {
        float k = pts.size() > 1 ? float(i) / float(pts.size() - 1) : 0;
        widths.push_back(math::lerp(l.startWidth, l.endWidth, k));
        colors.push_back(times(Color::lerp(l.startColor, l.endColor, k), tint));
    }
    strip(pts, widths, colors, cam, out);
}

void EffectGeometry::strip(const std::vector<Vec3>& pts, const std::vector<float>& widths,
                           const std::vector<Color>& colors, const Vec3& cam, std::vector<EffectVertex>& out) {
    const size_t n = pts.size();
    // Past this check n - 1 is at least 1, so the divisions and the last index below hold.
    if (n < 2 || widths.size() < n || colors.size() < n) return;
    std::vector<Vec3> side(n);
    for (size_t i = 0; i < n; ++i) {
        // Inner points use the direction between both neighbours, the ends that of their single
        // segment.
        Vec3 along = pts[std::min(i + 1, n - 1)] - pts[i > 0 ? i - 1 : 0];
        Vec3 s = glm::cross(along, cam - pts[i]);
        float len = glm::length(s);
        // The cross product vanishes where the line points straight at the camera or the
        // neighbours coincide; a fixed up vector then replaces it.
        side[i] = len > 1e-8f ? s / len : Vec3(0, 1, 0);
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        float u0 = float(i) / float(n - 1), u1 = float(i + 1) / float(n - 1);
        // Neighbouring segments share the side and width of their common point, so the ribbon has
        // no gaps.
        Vec3 a0 = pts[i] - side[i] * (widths[i] * 0.5f), b0 = pts[i] + side[i] * (widths[i] * 0.5f);
        Vec3 a1 = pts[i + 1] - side[i + 1] * (widths[i + 1] * 0.5f);
        Vec3 b1 = pts[i + 1] + side[i + 1] * (widths[i + 1] * 0.5f);
        EffectVertex v[4] = {{a0, {u0, 0}, colors[i]},
                             {b0, {u0, 1}, colors[i]},
                             {b1, {u1, 1}, colors[i + 1]},
                             {a1, {u1, 0}, colors[i + 1]}};
        for (int k : {0, 1, 2, 0, 2, 3}) out.push_back(v[k]);
    }
}

}  // namespace eng
