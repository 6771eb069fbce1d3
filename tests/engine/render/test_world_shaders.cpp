// Which shader variant draws what, and that every variant the renderer can
// ask for compiles and links as GLSL ES 3.00 (a variant that failed would
// leave its surfaces undrawn with one log line).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkyCube.h"
#include "engine/render/WorldShaders.h"
#include "support/EngineTest.h"

using namespace eng;

namespace {

using WS = WorldShaders;

TEST(WorldShaderKeys, LitKeysKeepOnlyWhatTheSurfaceNeeds) {
    struct Case {
        const char* what;
        bool textured, unlit, trilight;
        int fog;
        bool flat;
        int key;
    } cases[] = {
        {"plain", false, false, false, 0, false, 0},
        {"textured", true, false, false, 0, false, WS::kTextured},
        {"three-colour ambient", false, false, true, 0, false, WS::kTrilight},
        {"flat faces", false, false, false, 0, true, WS::kVertexLight},
        {"flat faces, three colours, linear fog", false, false, true, 1, true,
         WS::kTrilight | WS::kVertexLight | (1 << WS::kFogShift)},
        {"squared exponential fog", true, false, false, 3, false, WS::kTextured | (3 << WS::kFogShift)},
        // Unlit surfaces take no light of any kind.
        {"unlit", false, true, false, 0, false, WS::kUnlit},
        {"unlit ignores ambient and flat faces", true, true, true, 2, true,
         WS::kTextured | WS::kUnlit | (2 << WS::kFogShift)},
    };
    for (const Case& c : cases) {
        const int key = WS::litKey(c.textured, c.unlit, c.trilight, c.fog, c.flat);
        EXPECT_EQ(key, c.key) << c.what;
        EXPECT_LT(key, WS::kLitVariants) << c.what;
    }
}

TEST(WorldShaderKeys, FogModeAndSkyTermsFollowTheSettings) {
    RenderSettings rs;
    EXPECT_EQ(WS::fogMode(rs), 0) << "fog off by default";
    rs.fog = true;
    struct Fog {
        FogMode mode;
        int key;
    } fogs[] = {{FogMode::Linear, 1}, {FogMode::Exponential, 2}, {FogMode::ExponentialSquared, 3}};
    for (const Fog& f : fogs) {
        rs.fogMode = f.mode;
        EXPECT_EQ(WS::fogMode(rs), f.key) << int(f.mode);
    }

    struct Sky {
        const char* what;
        Color top;
        float clouds;
        float night;
        int key;
    } skies[] = {
        {"day with clouds", {0.3f, 0.5f, 0.8f, 1}, 0.6f, 0, WS::kSkyDay | WS::kSkyClouds},
        {"clear day", {0.3f, 0.5f, 0.8f, 1}, 0, 0, WS::kSkyDay},
        {"night", {0.02f, 0.03f, 0.1f, 1}, 0.3f, 1, WS::kSkyNight | WS::kSkyClouds},
        // Half way between: the sun and the stars both show, faintly.
        {"dusk", {0.1f, 0.12f, 0.18f, 1}, 0, 0.5f, WS::kSkyDay | WS::kSkyNight},
        {"zenith just past the edge of night", {0.13f, 0.1f, 0.1f, 1}, 0, 1, WS::kSkyNight},
    };
    for (const Sky& s : skies) {
        rs.skyTopColor = s.top;
        rs.skyClouds = s.clouds;
        EXPECT_NEAR(WS::nightOf(rs), s.night, 1e-5f) << s.what;
        EXPECT_EQ(WS::skyKey(rs), s.key) << s.what;
    }
}

bool haveValidator() { return std::system("command -v glslangValidator > /dev/null 2>&1") == 0; }

// Compiles and links one variant's pair; the validator's messages when not.
std::string validate(const std::string& dir, const std::string& name, const std::string& vs, const std::string& fs) {
    const std::string v = dir + "/" + name + ".vert", f = dir + "/" + name + ".frag", out = dir + "/" + name + ".log";
    test::writeFile(v, vs);
    test::writeFile(f, fs);
    const std::string cmd = "glslangValidator -l " + v + " " + f + " > " + out + " 2>&1";
    if (std::system(cmd.c_str()) == 0) return "";
    return test::readFile(out) + "\n--- vertex\n" + vs + "\n--- fragment\n" + fs;
}

TEST(WorldShaderSources, EveryVariantCompilesAndLinks) {
    if (!haveValidator()) GTEST_SKIP() << "glslangValidator is not installed (glslang-tools)";
    const std::string dir = test::makeTempDir("world-shaders");
    for (int key = 0; key < WS::kLitVariants; ++key) {
        // Keys litKey never makes (unlit with light bits) need not build.
        if ((key & WS::kUnlit) && (key & (WS::kTrilight | WS::kVertexLight))) continue;
        const std::string err =
            validate(dir, "lit" + std::to_string(key), WS::litSource(key, false), WS::litSource(key, true));
        EXPECT_EQ(err, "") << "lit variant " << key;
    }
    for (int fog = 0; fog < 4; ++fog) {
        const std::string err = validate(dir, "effect" + std::to_string(fog), WS::effectSource(fog, false),
                                         WS::effectSource(fog, true));
        EXPECT_EQ(err, "") << "effect variant " << fog;
    }
    for (int key = 0; key < WS::kSkyVariants; ++key) {
        if ((key & WS::kSkyBake) && (key & WS::kSkyCube)) continue;  // one or the other
        const std::string err =
            validate(dir, "sky" + std::to_string(key), WS::skySource(key, false), WS::skySource(key, true));
        EXPECT_EQ(err, "") << "sky variant " << key;
    }
}

}  // namespace

namespace {

class SkyCubeLook : public test::EngineTest {};

// The baked cube is used only while it holds the current look: each setting
// the sky shows must change the look (or a stale sky would stay), and the
// ones it does not show must not (or the sky would be baked again for nothing).
TEST_F(SkyCubeLook, ChangesWithEverySettingTheSkyShowsAndNoOther) {
    GameObject* go = World::get().createObject("Sun");
    auto* sun = go->addComponent<Light>();
    go->transform().setEulerAngles({50, 30, 0});
    RenderSettings base;
    const SkyCube::Look original = SkyCube::lookOf(base, sun);
    EXPECT_NEAR(glm::length(original.sunDir - (-sun->direction())), 0, 1e-6f) << "the sun stands where its light comes from";

    struct Change {
        const char* what;
        void (*apply)(RenderSettings&);
        bool shows;
    } changes[] = {
        {"top colour", [](RenderSettings& r) { r.skyTopColor.g += 0.1f; }, true},
        {"bottom colour", [](RenderSettings& r) { r.skyBottomColor.r -= 0.1f; }, true},
        {"clouds", [](RenderSettings& r) { r.skyClouds = 0.2f; }, true},
        {"moon", [](RenderSettings& r) { r.moonDirection = {0.3f, 0.5f, -0.8f}; }, true},
        {"night", [](RenderSettings& r) { r.skyTopColor = {0.02f, 0.03f, 0.1f, 1}; }, true},
        {"fog", [](RenderSettings& r) { r.fog = true; r.fogColor = {1, 0, 0, 1}; }, false},
        {"ambient", [](RenderSettings& r) { r.ambientLight = {1, 1, 1, 1}; r.ambientMode = AmbientMode::Trilight; }, false},
    };
    for (const Change& c : changes) {
        RenderSettings rs = base;
        c.apply(rs);
        EXPECT_EQ(!(SkyCube::lookOf(rs, sun) == original), c.shows) << c.what;
    }
    go->transform().setEulerAngles({20, 30, 0});
    EXPECT_FALSE(SkyCube::lookOf(base, sun) == original) << "the sun moved";
    go->transform().setEulerAngles({50, 30, 0});
    sun->color = {1, 0.5f, 0.3f, 1};
    EXPECT_FALSE(SkyCube::lookOf(base, sun) == original) << "the sun's colour";
    EXPECT_FALSE(SkyCube::lookOf(base, nullptr) == original) << "no sun";
    EXPECT_EQ(SkyCube::lookOf(base, nullptr).sunDir, Vec3(0, 1, 0));
}

// Wide views read the cube at most twice magnified; the scope's narrow view
// draws the sky per pixel, where the cube's texels would show.
TEST(SkyCubeUse, OnlyViewsThatMagnifyTheFacesAtMostTwice) {
    struct Case {
        float fovDegrees;
        int pixelHeight;
        bool cube;
    } cases[] = {{60, 720, true}, {40, 720, true}, {60, 1440, false}, {25, 720, false}, {10, 720, false}};
    for (const Case& c : cases) {
        const float ppr = float(c.pixelHeight) / (2 * std::tan(c.fovDegrees * math::kDeg2Rad * 0.5f));
        EXPECT_EQ(SkyCube::sharpEnough(ppr), c.cube) << c.fovDegrees << " degrees over " << c.pixelHeight;
    }
}

}  // namespace
