#include "UiOut.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace metagen {

namespace {
double round3(double v) { return std::round(v * 1000.0) / 1000.0; }
}  // namespace

Json color(const std::string& hex, double alpha) {
    unsigned r = 255, g = 255, b = 255;
    if (hex.size() != 7 || std::sscanf(hex.c_str() + 1, "%02x%02x%02x", &r, &g, &b) != 3)
        throw std::runtime_error("bad colour " + hex);
    return Json::array({round3(r / 255.0), round3(g / 255.0), round3(b / 255.0), round3(alpha)});
}

Json vec3(double x, double y, double z) { return Json::array({round3(x), round3(y), round3(z)}); }

Json ui(const std::string& name, Anchor a, double x, double y, double w, double h) {
    return Json{{"name", name},
                {"layer", 5},
                {"transform",
                 {{"type", "RectTransform"},
                  {"anchorMin", {a.minX, a.minY}},
                  {"anchorMax", {a.maxX, a.maxY}},
                  {"pivot", {0.5, 0.5}},
                  {"anchoredPosition", {round3(x), round3(y)}},
                  {"sizeDelta", {round3(w), round3(h)}}}}};
}

Json fill(const std::string& name, double inset) {
    Json o = ui(name, kStretch, 0, 0, -2 * inset, -2 * inset);
    return o;
}

Json& add(Json& obj, Json component) {
    if (!obj.contains("components")) obj["components"] = Json::array();
    obj["components"].push_back(std::move(component));
    return obj;
}

Json& child(Json& obj, Json c) {
    if (!obj.contains("children")) obj["children"] = Json::array();
    obj["children"].push_back(std::move(c));
    return obj["children"].back();
}

Json image(const std::string& hex, double alpha, bool raycast) {
    return {{"type", "Image"}, {"color", color(hex, alpha)}, {"raycastTarget", raycast}};
}

Json disc(const std::string& hex, double alpha) {
    Json j = image(hex, alpha);
    j["sprite"] = "prefab/UI/disc";
    return j;
}

Json filled(const std::string& hex, double amount, const std::string& method) {
    Json j = image(hex);
    j["imageType"] = "Filled";
    j["fillMethod"] = method;
    j["fillAmount"] = amount;
    return j;
}

Json text(const std::string& value, int size, const std::string& hex) {
    return {{"type", "Text"},
            {"text", value},
            {"fontSize", size},
            {"alignment", "MiddleCenter"},
            {"color", color(hex)},
            {"raycastTarget", false}};
}

Json localised(const std::string& key) { return {{"type", "LocalizationText"}, {"tag", key}}; }

Json button(const std::string& method, const std::string& target) {
    return {{"type", "Button"}, {"onClick", Json::array({{{"target", target}, {"method", method}}})}};
}

Json animator(const std::string& controller) {
    return {{"type", "Animator"}, {"controller", controller}, {"unscaledTime", true}};
}

Json label(const std::string& value, int size, const std::string& key, const std::string& hex) {
    Json o = fill("Text");
    add(o, text(value, size, hex));
    if (!key.empty()) add(o, localised(key));
    return o;
}

Json object3d(const std::string& name, Json position, Json rotation, Json scale) {
    Json o{{"name", name}, {"position", std::move(position)}};
    if (!rotation.is_null()) o["rotation"] = std::move(rotation);
    if (!scale.is_null()) o["scale"] = std::move(scale);
    return o;
}

Json part(const std::string& name, const std::string& mesh, Json position, Json scale, const std::string& hex) {
    Json o{{"name", name}, {"position", std::move(position)}, {"scale", std::move(scale)}};
    add(o, {{"type", "MeshRenderer"}, {"mesh", mesh}, {"material", {{"color", hex}}}});
    return o;
}

Json flightPrefab(const std::string& name, const std::string& hex) {
    Json root = ui(name, kCentre, 0, 0, 10, 10);
    add(root, {{"type", "CollectResourceFx"},
               {"originalPs", "Particles"},
               {"speedMult", 1},
               {"destRadius", 24},
               // Slow while the burst sprays out, then a quick pull into the counter.
               {"speedCurve", Json::array({Json::array({0, 0}), Json::array({0.35, 150}), Json::array({1.2, 2200})})}});
    Json ps = ui("Particles", kCentre, 0, 0, 10, 10);
    add(ps, {{"type", "ParticleSystem"},
             {"loop", false},
             {"playOnAwake", false},
             {"emissionRate", 0},
             {"startLifetime", 4},
             {"startSpeed", 420},
             {"startSize", 34},
             {"startColor", color(hex)},
             {"shape", "Sphere"},
             {"shapeRadius", 10},
             {"simulationSpace", "Local"},
             {"maxParticles", 64}});
    add(ps, {{"type", "ParticleImage"}, {"color", color("#FFFFFF")}, {"sprite", "prefab/UI/disc"}});
    child(root, ps);
    return root;
}

Json metaScene(const std::string& screenPrefab, const std::string& background, Json extraObjects) {
    Json objects = Json::array();
    objects.push_back({{"name", "settings"}, {"components", Json::array({{{"type", "GameSetting"}}})}});
    objects.push_back({{"name", "Main Camera"},
                       {"tag", "MainCamera"},
                       {"position", vec3(0, 1.6, -6)},
                       {"rotation", vec3(8, 0, 0)},
                       {"components",
                        Json::array({{{"type", "Camera"},
                                      {"fieldOfView", 40},
                                      {"nearClipPlane", 0.1},
                                      {"farClipPlane", 100},
                                      {"clearFlags", "SolidColor"},
                                      {"backgroundColor", color(background)}}})}});
    objects.push_back({{"name", "Directional Light"},
                       {"rotation", vec3(40, -25, 0)},
                       {"components", Json::array({{{"type", "Light"}, {"intensity", 1.1}}})}});
    for (auto& o : extraObjects) objects.push_back(o);
    objects.push_back({{"prefab", screenPrefab}});
    return {{"settings",
             {{"ambientMode", "Flat"}, {"ambientLight", Json::array({0.45, 0.45, 0.5})}, {"fog", false}}},
            {"objects", objects}};
}

void write(const std::string& path, const Json& j) {
    std::ofstream out(path, std::ios::binary);
    if (!out) throw std::runtime_error("cannot write " + path);
    out << j.dump(1) << "\n";
}

}  // namespace metagen
