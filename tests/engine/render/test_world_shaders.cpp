// Which shader variant draws what, and that every variant the renderer can
// ask for compiles and links as GLSL ES 3.00 (a variant that failed would
// leave its surfaces undrawn with one log line).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkyCache.h"
#include "engine/render/WorldShaders.h"
#include "support/EngineTest.h"

using namespace eng;

namespace {

using WS = WorldShaders;

// A lit key is a set of flags with the fog mode shifted in above them by kFogShift. Unlit drops
// the trilight and vertex-light flags but keeps texture and fog, so the last case asks for
// everything at once with fog 2 and gets only kTextured, kUnlit and 2 << kFogShift.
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
        // The compile test below walks the keys from 0 up to kLitVariants, so a key at or past
        // that bound would be asked for here and never built there.
        EXPECT_LT(key, WS::kLitVariants) << c.what;
    }
}

// Fog is 0 while switched off, whatever the mode, and 1 to 3 once on. The sky key is built from
// two settings: the zenith colour decides how far it is night, and a cloud amount above zero adds
// the cloud flag.
TEST(WorldShaderKeys, FogModeAndSkyTermsFollowTheSettings) {
    RenderSettings rs;
    // This has to be asked before fog is switched on below, since it checks the default settings.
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

    // Night runs from 0 (day flag only) to 1 (night flag only). A value in between, such as 0.5 at
    // dusk, sets both flags, because both skies are then blended.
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
    // The settings still have squared exponential fog on from the loop above, yet no expected key
    // holds a fog bit: fog must not multiply the sky variants.
    for (const Sky& s : skies) {
        rs.skyTopColor = s.top;
        rs.skyClouds = s.clouds;
        EXPECT_NEAR(WS::nightOf(rs), s.night, 1e-5f) << s.what;
        EXPECT_EQ(WS::skyKey(rs), s.key) << s.what;
    }
}

// The shell's exit status is 0 only when the tool is found on the path; its output is thrown away
// to keep the test log short.
bool haveValidator() { return std::system("command -v glslangValidator > /dev/null 2>&1") == 0; }

// Compiles and links one variant's pair; the validator's messages when not.
std::string validate(const std::string& dir, const std::string& name, const std::string& vs, const std::string& fs) {
    // The validator picks the shader stage from the file extension, so .vert and .frag are
    // required. The variant's name keeps one pair from overwriting another in the shared
    // directory.
    const std::string v = dir + "/" + name + ".vert", f = dir + "/" + name + ".frag", out = dir + "/" + name + ".log";
    test::writeFile(v, vs);
    test::writeFile(f, fs);
    // With -l the two stages are linked as well as compiled, so a vertex output that does not
    // match its fragment input fails too. Both output streams go to the log file.
    const std::string cmd = "glslangValidator -l " + v + " " + f + " > " + out + " 2>&1";
    if (std::system(cmd.c_str()) == 0) return "";
    // The sources are generated, so they are added to the messages; without them the line numbers
    // in the log would point at nothing a reader can open.
    return test::readFile(out) + "\n--- vertex\n" + vs + "\n--- fragment\n" + fs;
}

TEST(WorldShaderSources, EveryVariantCompilesAndLinks) {
    // A machine without the tool skips the test rather than failing it, so a pass there says
    // nothing about the shaders.
    if (!haveValidator()) GTEST_SKIP() << "glslangValidator is not installed (glslang-tools)";
    const std::string dir = test::makeTempDir("world-shaders");
    for (int key = 0; key < WS::kLitVariants; ++key) {
        // Keys litKey never makes (unlit with light bits) need not build.
        if ((key & WS::kUnlit) && (key & (WS::kTrilight | WS::kVertexLight))) continue;
        // The flag chooses the stage: false gives the vertex source and true the fragment source,
        // in the order validate takes them.
        const std::string err =
            validate(dir, "lit" + std::to_string(key), WS::litSource(key, false), WS::litSource(key, true));
        EXPECT_EQ(err, "") << "lit variant " << key;
    }
    // Effects vary by fog alone, so the four values are those fogMode can return: 0 for off and 1
    // to 3 for the modes.
    for (int fog = 0; fog < 4; ++fog) {
        const std::string err = validate(dir, "effect" + std::to_string(fog), WS::effectSource(fog, false),
                                         WS::effectSource(fog, true));
        EXPECT_EQ(err, "") << "effect variant " << fog;
    }
    // Unlike the lit loop, this one skips nothing, so even key 0, with neither day nor night set,
    // has to build.
    for (int key = 0; key < WS::kSkyVariants; ++key) {
        const std::string err =
            validate(dir, "sky" + std::to_string(key), WS::skySource(key, false), WS::skySource(key, true));
        EXPECT_EQ(err, "") << "sky variant " << key;
    }
}

}  // namespace


namespace {

// Needs the engine fixture because the sun is a Light on a real world object, while the step tests
// further down work on plain values.
class SkyCacheLook : public test::EngineTest {};

// The kept sky is copied only while it holds the current view: each setting
// the sky shows must change the look (or a stale sky would stay on screen),
// and the ones it does not show must not (or it would be drawn again for nothing).
TEST_F(SkyCacheLook, ChangesWithEverySettingTheSkyShowsAndNoOther) {
    GameObject* go = World::get().createObject("Sun");
    auto* sun = go->addComponent<Light>();
    go->transform().setEulerAngles({50, 30, 0});
    const RenderSettings base;
    const SkyCache::Look original = SkyCache::lookOf(base, sun);
    // The look stores the direction towards the sun and the light stores the direction it shines
    // in, so the two must cancel out to zero.
    EXPECT_LT(glm::length(original.sunDir + sun->direction()), 1e-6f) << "the sun stands where its light comes from";

    // One edit to the settings, and whether the look must differ from the original afterwards.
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
        // Starting from a fresh copy of the defaults keeps the edits from adding up, so a
        // difference can only come from the one under test.
        RenderSettings rs = base;
        c.apply(rs);
        EXPECT_EQ(!(SkyCache::lookOf(rs, sun) == original), c.shows) << c.what;
    }
    go->transform().setEulerAngles({20, 30, 0});
    EXPECT_FALSE(SkyCache::lookOf(base, sun) == original) << "the sun moved";
    // Turning back must give an equal look, which shows the comparison goes by value and not by
    // whether something was touched. It also leaves colour as the only difference for the next
    // check.
    go->transform().setEulerAngles({50, 30, 0});
    EXPECT_TRUE(SkyCache::lookOf(base, sun) == original) << "the sun back where it was";
    sun->color = {1, 0.5f, 0.3f, 1};
    EXPECT_FALSE(SkyCache::lookOf(base, sun) == original) << "the sun's colour";
    EXPECT_EQ(SkyCache::lookOf(base, nullptr).sunDir, Vec3(0, 1, 0)) << "no sun: straight up";
}

// A moving camera draws its sky directly and fills nothing; one that holds
// still fills a band a frame, then copies until anything it sees changes.
TEST(SkyCacheSteps, FillsOnlyForAStillViewAndStartsOverOnAnyChange) {
    // One cache lives through the whole test, so each round starts from whatever view the round
    // before left in it.
    SkyCache cache;
    // Only the addresses of these two matter: they serve as camera identities.
    int cameraA = 0, cameraB = 0;
    SkyCache::View still{&cameraA, Mat4(1), {0, 10, 0}, 1280, 720, {}};
    // These helpers take the view by value and change a single field, so the still view itself
    // stays as it was. The steps are small on purpose: even 0.01 units of movement must count as a
    // new view.
    auto moved = [&](SkyCache::View v) {
        v.cameraPosition.x += 0.01f;
        return v;
    };
    auto turned = [&](SkyCache::View v) {
        v.invViewProjection[0][1] += 1e-4f;
        return v;
    };
    auto resized = [&](SkyCache::View v) {
        v.height = 360;
        return v;
    };
    auto otherSky = [&](SkyCache::View v) {
        v.look.clouds = 0.5f;
        return v;
    };
    auto otherCamera = [&](SkyCache::View v) {
        v.camera = &cameraB;
        return v;
    };
    // Dragging: a new view every frame, never a fill.
    SkyCache::View v = still;
    // The offset builds up from 0.01 to 0.05, so no frame repeats the view before it and the cache
    // never gets to start a fill.
    for (int i = 0; i < 5; ++i) {
        v = moved(v);
        const SkyCache::Step s = cache.advance(v);
        EXPECT_FALSE(s.copy);
        EXPECT_EQ(s.fillBand, -1);
    }
    const std::function<SkyCache::View(SkyCache::View)> changes[] = {moved, turned, resized, otherSky, otherCamera};
    for (const auto& change : changes) {
        // The last view seen was a different one, so the still view counts as new here. It must be
        // seen a second time before band 0 is filled, and copying starts only after kBands filling
        // frames.
        EXPECT_EQ(cache.advance(still).fillBand, -1) << "first frame of a view";
        for (int band = 0; band < SkyCache::kBands; ++band) {
            const SkyCache::Step s = cache.advance(still);
            EXPECT_FALSE(s.copy);
            EXPECT_EQ(s.fillBand, band);
        }
        // Copying goes on for as long as the view repeats; a single changed field then sends the
        // cache back to drawing directly, with no band to fill.
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(cache.advance(still).copy);
        const SkyCache::Step after = cache.advance(change(still));
        EXPECT_FALSE(after.copy);
        EXPECT_EQ(after.fillBand, -1);
    }
    EXPECT_FALSE(cache.advance({&cameraA, Mat4(1), {0, 0, 0}, 0, 0, {}}).copy) << "nothing to keep";
}

// Each band must start on the row where the one before it ended, and the last must end at the
// height. Together these rule out both gaps and overlaps.
TEST(SkyCacheSteps, BandsCoverEveryRowOnce) {
    // The heights include very small ones and ones that are awkward to divide, where rounding
    // could lose or repeat a row.
    for (int height : {1, 3, 720, 721, 1079}) {
        int next = 0;
        for (int band = 0; band < SkyCache::kBands; ++band) {
            int first = 0, count = 0;
            SkyCache::bandRows(band, height, first, count);
            EXPECT_EQ(first, next) << height << " band " << band;
            // An empty band is allowed: a single row cannot be shared out among several bands.
            EXPECT_GE(count, 0);
            next = first + count;
        }
        EXPECT_EQ(next, height);
    }
}

}  // namespace
