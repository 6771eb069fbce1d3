/*
 * Turns short calls into the JSON of prefabs and scenes. ui() and fill() make an object, the
 * component builders make what add() puts on it, and child() nests one object in another;
 * metaScene() wraps a finished screen with a camera and light, and write() saves the result. Json
 * is an ordered type, so keys come out in the order they were set. A bad colour or a file that
 * cannot be opened throws, and the caller has to catch it.
 */
#include "UiOut.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <utility>

namespace metagen {

namespace {
// Three decimals keep the output short and stable: 216 / 255 = 0.847058... is stored as 0.847.
double round3(double v) { return std::round(v * 1000.0) / 1000.0; }
}  // namespace

// Wants exactly seven characters, such as "#D84A4A", which gives [0.847, 0.29, 0.29, alpha]. The
// length test runs first, so the scan from the second character stays inside the string. Alpha is
// rounded but not clamped.
Json color(const std::string& hex, double alpha) {
    unsigned r = 255, g = 255, b = 255;
    if (hex.size() != 7 || std::sscanf(hex.c_str() + 1, "%02x%02x%02x", &r, &g, &b) != 3)
        throw std::runtime_error("bad colour " + hex);
    return Json::array({round3(r / 255.0), round3(g / 255.0), round3(b / 255.0), round3(alpha)});
}

Json vec3(double x, double y, double z) { return Json::array({round3(x), round3(y), round3(z)}); }

// The pivot is the centre, so x and y place the middle of the object. Where the anchors are apart,
// as in kStretch, w and h are added to the parent's size: -60 means 60 units narrower than the
// parent, not a width.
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

// The inset counts on both sides, hence the factor of two: an inset of 6 in a 300-unit parent
// leaves 288.
Json fill(const std::string& name, double inset) {
    Json o = ui(name, kStretch, 0, 0, -2 * inset, -2 * inset);
    return o;
}

// Creates the list on first use and hands back the object itself, unlike child(), which hands back
// the new element.
Json& add(Json& obj, Json component) {
    if (!obj.contains("components")) obj["components"] = Json::array();
    obj["components"].push_back(std::move(component));
    return obj;
}

// The reference points at the stored element, not at the caller's variable. It holds until the
// next child() on the same object, which may make the array move its elements.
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

// The amount is the share of the image that is drawn, 0 for none and 1 for all of it. It is
// written as given, without a range check.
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

// The icon spans 10 to 58 from the left edge. The number's box starts at 65 and ends 5 short of
// the right edge, so in the 200-unit box it is 130 wide and clear of the icon.
Json counter(const std::string& name, const std::string& textName, double x, const std::string& iconHex) {
    Json box = ui(name, kTopLeft, x, -50, 200, 64);
    add(box, image("#000000", 0.45));
    Json icon = ui("Image_end", {0, 0.5, 0, 0.5}, 34, 0, 48, 48);
    add(icon, disc(iconHex));
    child(box, icon);
    Json t = ui(textName, kStretch, 30, 0, -70, 0);
    add(t, text("0", 40));
    child(box, t);
    return box;
}

Json inactive(Json obj) {
    obj["active"] = false;
    return obj;
}

// Takes the object by value and builds on it, so an "active" flag set earlier by inactive()
// survives. The image is created with raycast on, because the other builders' images ignore
// touches by default.
Json textButton(Json obj, const std::string& hex, Json click, Json caption) {
    add(obj, image(hex, 1, true));
    add(obj, std::move(click));
    child(obj, std::move(caption));
    return obj;
}

Json localised(const std::string& key) { return {{"type", "LocalizationText"}, {"tag", key}}; }

Json button(const std::string& method, const std::string& target) {
    // Json::array() forces a list with one call in it. Bare braces around a single object could be
    // read as the object itself.
    return {{"type", "Button"}, {"onClick", Json::array({{{"target", target}, {"method", method}}})}};
}

Json animator(const std::string& controller) {
    return {{"type", "Animator"}, {"controller", controller}, {"unscaledTime", true}};
}

Json label(const std::string& value, int size, const std::string& key, const std::string& hex) {
    Json o = fill("Text");
    add(o, text(value, size, hex));
    // Without a key the label keeps its fixed text and gets no localisation component.
    if (!key.empty()) add(o, localised(key));
    return o;
}

// A null rotation or scale leaves its key out of the file altogether instead of writing a null.
Json object3d(const std::string& name, Json position, Json rotation, Json scale) {
    Json o{{"name", name}, {"position", std::move(position)}};
    if (!rotation.is_null()) o["rotation"] = std::move(rotation);
    if (!scale.is_null()) o["scale"] = std::move(scale);
    return o;
}

// The material takes the hex string as it is, without passing through color(), so a malformed
// value does not throw here.
Json part(const std::string& name, const std::string& mesh, Json position, Json scale, const std::string& hex) {
    Json o{{"name", name}, {"position", std::move(position)}, {"scale", std::move(scale)}};
    add(o, {{"type", "MeshRenderer"}, {"mesh", mesh}, {"material", {{"color", hex}}}});
    return o;
}

// "originalPs" names the child built further down, so the two strings have to change together.
// With an emission rate of 0 and no play on awake, the system does not start spraying by itself.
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

// The extra objects go between the light and the screen prefab, which comes last. The camera's
// position, pitch and field of view are repeated as constants for project(); changing one set
// alone would shift UI laid over 3D props.
Json metaScene(const std::string& screenPrefab, const std::string& background, Json extraObjects) {
    Json objects = Json::array();
    objects.push_back({{"name", "settings"}, {"components", Json::array({{{"type", "GameSetting"}}})}});
    objects.push_back({{"name", "Main Camera"},
                       {"tag", "MainCamera"},
                       {"position", vec3(0, 3.6, -6.4)},
                       {"rotation", vec3(26, 0, 0)},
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

// The folder has to exist, since opening a stream creates the file but no directories. Binary mode
// keeps line ends the same on each platform.
void write(const std::string& path, const Json& j) {
    std::ofstream out(path, std::ios::binary);
    if (!out) throw std::runtime_error("cannot write " + path);
    out << j.dump(1) << "\n";
}

}  // namespace metagen

namespace metagen {

namespace {
constexpr double kPi = 3.14159265358979;
// The camera of metaScene().
constexpr double kCamY = 3.6, kCamZ = -6.4, kPitch = 26, kFov = 40;
}  // namespace

// Shifts the point to the camera, then turns it by the pitch into a depth along the view and a
// height across it. The camera has x = 0 and no yaw, so x needs no turning. The world origin has
// depth 7.33 and height -0.43, which lands at about (0, -58) with 135 units per world unit. The
// point must lie in front of the camera: at depth 0 the scale would divide by zero.
CanvasPoint project(double x, double y, double z) {
    const double p = kPitch * kPi / 180, t = std::tan(kFov * 0.5 * kPi / 180);
    const double dy = y - kCamY, dz = z - kCamZ;
    const double fwd = -dy * std::sin(p) + dz * std::cos(p);
    const double up = dy * std::cos(p) + dz * std::sin(p);
    // Half the canvas height, 360, over half the height the camera sees at this depth.
    const double k = 360.0 / (t * fwd);
    return {x * k, up * k, k};
}

Json canvas(const std::string& name, int sortingOrder) {
    Json root{{"name", name}, {"layer", 5}, {"transform", {{"type", "RectTransform"}}}};
    add(root, {{"type", "Canvas"}, {"sortingOrder", sortingOrder}});
    add(root, {{"type", "CanvasScaler"}, {"referenceResolution", {1280, 720}}, {"matchWidthOrHeight", 1}});
    return root;
}

// Weapons count from 1 and the five palettes repeat: 7 gives (7 - 1) % 5 = 1, the second pair. The
// number must be at least 1, or the index turns negative. Positions and sizes are both multiplied
// by scale, so the drawing keeps its proportions.
Json rifle(const std::string& name, double x, double y, double scale, int weapon, bool ghost) {
    static const char* palettes[5][2] = {{"#C9A227", "#6B5420"}, {"#3FB6E0", "#1D5A70"}, {"#D8483A", "#6E241D"},
                                         {"#8E5AD8", "#46296E"}, {"#48C46A", "#215E32"}};
    const char* main = palettes[(weapon - 1) % 5][0];
    const char* dark = palettes[(weapon - 1) % 5][1];
    Json r = ui(name, kCentre, x, y, 500 * scale, 120 * scale);
    // Stock, grip, receiver, scope, barrel, muzzle: x, y, w, h in a 500x120 box.
    const double parts[6][4] = {{-190, -5, 110, 46}, {-95, -35, 40, 60}, {-60, 5, 130, 44},
                                {-55, 45, 120, 28},  {95, 8, 190, 18},  {210, 8, 50, 28}};
    // The ghost fills the rifle's box and uses the same offsets, so its pieces lie exactly under
    // the coloured ones and show where a part is hidden. It has to be added first to stay beneath
    // them. With it present the parts move up one place among the children, so look them up by
    // name.
    if (ghost) {
        Json g = fill("Ghost");
        for (int i = 0; i < 6; ++i) {
            Json s = ui("g" + std::to_string(i + 1), kCentre, parts[i][0] * scale, parts[i][1] * scale,
                        parts[i][2] * scale, parts[i][3] * scale);
            add(s, image("#FFFFFF", 0.12));
            child(g, s);
        }
        child(r, g);
    }
    for (int i = 0; i < 6; ++i) {
        Json s = ui("p" + std::to_string(i + 1), kCentre, parts[i][0] * scale, parts[i][1] * scale,
                    parts[i][2] * scale, parts[i][3] * scale);
        // Odd i gets the dark shade: grip, scope and muzzle.
        add(s, image(i % 2 ? dark : main));
        child(r, s);
    }
    return r;
}

}  // namespace metagen
