#pragma once
// Camera-facing geometry of particles, trails and lines, built on the CPU
// as plain triangles (three vertices each) for the renderer to stream.
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class ParticleSystem;
class TrailRenderer;
class LineRenderer;

struct EffectVertex {
    Vec3 position;
    Vec2 uv;
    Color color;
};

class EffectGeometry {
public:
    // Quads facing the camera, whose right and up axes (world) are given.
    static void particles(const ParticleSystem& ps, const Vec3& cameraRight, const Vec3& cameraUp,
                          std::vector<EffectVertex>& out);
    // The sampled points oldest first, then the object's position as the head.
    static void trail(const TrailRenderer& trail, float now, const Vec3& cameraPosition,
                      std::vector<EffectVertex>& out);
    static void line(const LineRenderer& line, const Vec3& cameraPosition, std::vector<EffectVertex>& out);
    // A ribbon through the points, turned to face the camera; widths and
    // colours per point.
    static void strip(const std::vector<Vec3>& points, const std::vector<float>& widths,
                      const std::vector<Color>& colors, const Vec3& cameraPosition, std::vector<EffectVertex>& out);
};

}  // namespace eng
