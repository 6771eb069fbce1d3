#pragma once
// The shaders that draw the 3D world (lit meshes, particles and trails, the
// sky), each in variants built on first use. Software GL runs both sides of
// every branch and every term of a shader for every pixel, so what a
// scene's settings decide (fog mode, lit or unlit, flat or three-colour
// ambient, sun, stars, clouds) is chosen when the variant is compiled, not
// tested per pixel. Needs a current GL context.
#include <array>
#include <memory>
#include <string>

#include "engine/render/ShaderProgram.h"

namespace eng {

struct RenderSettings;

class WorldShaders {
public:
    // Bits of a lit variant's key; the fog mode fills the two bits at
    // kFogShift. kVertexLight: the mesh's faces are flat, so the light is
    // worked out per vertex, not per pixel.
    static constexpr int kTextured = 1, kUnlit = 2, kTrilight = 4, kFogShift = 3, kVertexLight = 32;
    static constexpr int kLitVariants = 64;
    // 0 no fog, else 1 + FogMode.
    static int fogMode(const RenderSettings& settings);
    // Unlit surfaces take no light, so the ambient and per-vertex bits are dropped for them.
    static int litKey(bool textured, bool unlit, bool trilight, int fogMode, bool flatFaces = false);

    // Bits of a sky variant's key, from the settings that pick its terms.
    static constexpr int kSkyDay = 1, kSkyNight = 2, kSkyClouds = 4;
    static constexpr int kSkyVariants = 8;
    // How much of a night sky this is (0 day .. 1 night), from its zenith.
    static float nightOf(const RenderSettings& settings);
    static int skyKey(const RenderSettings& settings);

    // The source a variant compiles from (vertex and fragment), for its key.
    static std::string litSource(int key, bool fragment);
    static std::string effectSource(int fogMode, bool fragment);
    static std::string skySource(int key, bool fragment);

    struct Lit {
        ShaderProgram program;
        Uniform viewProj, tex, lightDir, lightColor, ambient, ambientSky, ambientEquator, ambientGround, fogParams, fogColor, cameraPos;
    };

    // nullptr when the variant does not build (logged once).
    Lit* lit(int key);
    ShaderProgram* effect(int fogMode);
    ShaderProgram* sky(int key);
    void release();

private:
    template <class T, size_t N>
    struct Slots {
        std::array<std::unique_ptr<T>, N> built;
        std::array<bool, N> failed{};
    };
    Slots<Lit, kLitVariants> lit_;
    Slots<ShaderProgram, 4> effect_;
    Slots<ShaderProgram, kSkyVariants> sky_;
};

}  // namespace eng
