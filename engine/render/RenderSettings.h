#pragma once
// Lighting and atmosphere of the active scene, read from the scene file's
// "settings" when a scene loads and changeable at run time:
//   "settings": { "ambientMode": "Flat" | "Trilight",
//                 "ambientLight": [r,g,b], "ambientSkyColor": [...],
//                 "ambientEquatorColor": [...], "ambientGroundColor": [...],
//                 "fog": true, "fogMode": "Linear" | "Exponential" | "ExponentialSquared",
//                 "fogColor": [...], "fogStartDistance": 20, "fogEndDistance": 300,
//                 "fogDensity": 0.01, "skyTopColor": [...], "skyBottomColor": [...],
//                 "skyClouds": 0.6, "moonDirection": [x,y,z] }
// A sky whose top is dark is a night sky: stars and the moon, no sun.
// Other keys of "settings" belong to other modules and are ignored here.
#include <string>

#include "engine/core/ContentValue.h"
#include "engine/core/Math.h"
#include "engine/core/EnumNames.h"

namespace eng {

enum class AmbientMode { Flat, Trilight };
enum class FogMode { Linear, Exponential, ExponentialSquared };

struct RenderSettings {
    AmbientMode ambientMode = AmbientMode::Flat;
    Color ambientLight{0.4f, 0.42f, 0.46f, 1};
    Color ambientSkyColor{0.55f, 0.6f, 0.7f, 1};
    Color ambientEquatorColor{0.4f, 0.4f, 0.4f, 1};
    Color ambientGroundColor{0.25f, 0.22f, 0.2f, 1};
    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.6f, 0.65f, 0.7f, 1};
    float fogStartDistance = 30;
    float fogEndDistance = 300;
    float fogDensity = 0.01f;
    Color skyTopColor{0.30f, 0.50f, 0.80f, 1};
    Color skyBottomColor{0.78f, 0.84f, 0.90f, 1};
    // How much of the sky clouds cover (0 clear, 1 overcast), and where the
    // moon hangs on a night sky (the night district's moon sits there too).
    float skyClouds = 0.6f;
    Vec3 moonDirection{-0.34f, 0.36f, 0.87f};

    // The settings in force.
    static RenderSettings& current();
    // Defaults, then the keys present in `settings`; a bad value keeps the
    // default and logs one line naming the key.
    static void load(const Json& settings, const std::string& sceneName);
    static void reset();
};

}  // namespace eng

ENG_ENUM_NAMES(eng::AmbientMode, "Flat", "Trilight")
ENG_ENUM_NAMES(eng::FogMode, "Linear", "Exponential", "ExponentialSquared")
