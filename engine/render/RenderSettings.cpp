/*
 * Keeps one process-wide set of lighting and atmosphere values and refills it from a scene's JSON.
 * load() resets to the defaults first and then tries each key separately, so nothing carries over
 * from the previous scene and one bad value does not stop the others.
 */
#include "engine/render/RenderSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Reflection.h"

namespace eng {

RenderSettings& RenderSettings::current() {
    static RenderSettings s;
    return s;
}

// Assigns over the same object, so references taken from current() stay valid and see the
// defaults.
void RenderSettings::reset() { current() = RenderSettings{}; }

namespace {
template <class T> void readKey(const Json& settings, const char* key, T& out, const std::string& scene) {
    if (!settings.contains(key)) return;
    LoadContext ctx;
    ctx.file = "scene " + scene;
    ctx.objectPath = "settings";
    ctx.field = key;
    // The codec works on a copy: if it throws half way, out still holds its old value.
    T value = out;
    try {
        FieldCodec<T>::read(settings[key], value, ctx);
        out = value;
    } catch (const std::exception& e) {
        Debug::log(std::string("RenderSettings: ") + e.what() + "; keeping the default");
    }
}
}  // namespace

void RenderSettings::load(const Json& settings, const std::string& scene) {
    reset();
    // Comes after the reset, so a scene with null or non-object settings gets plain defaults.
    if (!settings.is_object()) return;
    RenderSettings& s = current();
    readKey(settings, "ambientMode", s.ambientMode, scene);
    readKey(settings, "ambientLight", s.ambientLight, scene);
    readKey(settings, "ambientSkyColor", s.ambientSkyColor, scene);
    readKey(settings, "ambientEquatorColor", s.ambientEquatorColor, scene);
    readKey(settings, "ambientGroundColor", s.ambientGroundColor, scene);
    readKey(settings, "fog", s.fog, scene);
    readKey(settings, "fogMode", s.fogMode, scene);
    readKey(settings, "fogColor", s.fogColor, scene);
    readKey(settings, "fogStartDistance", s.fogStartDistance, scene);
    readKey(settings, "fogEndDistance", s.fogEndDistance, scene);
    readKey(settings, "fogDensity", s.fogDensity, scene);
    readKey(settings, "skyTopColor", s.skyTopColor, scene);
    readKey(settings, "skyBottomColor", s.skyBottomColor, scene);
    readKey(settings, "skyClouds", s.skyClouds, scene);
    readKey(settings, "moonDirection", s.moonDirection, scene);
}

}  // namespace eng
