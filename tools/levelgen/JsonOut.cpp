/*
 * Assembles scene objects as plain JSON values: points and headings first, then objects, then the
 * components and children hung on them. The adders change the object they are given, while the
 * other helpers return new values, so an object can be built up step by step before it is put into
 * its parent.
 */
#include "JsonOut.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace levelgen {

// In the short form the second number is z: [4, 7] becomes (4, 0, 7).
Json groundPoint(const Json& p) {
    if (p.size() > 2) return vec3(p[0].get<double>(), p[1].get<double>(), p[2].get<double>());
    return vec3(p[0].get<double>(), 0, p[1].get<double>());
}

double yawBetween(const Json& a, const Json& b) {
    constexpr double kPi = 3.14159265358979323846;
    // The x difference comes first in atan2 so that zero lies along +Z: from (0, 0, 0) to (1, 0,
    // 1) gives 45. Height is ignored, and equal points give 0.
    return std::atan2(b[0].get<double>() - a[0].get<double>(), b[2].get<double>() - a[2].get<double>()) * 180.0 / kPi;
}

Json vec3(double x, double y, double z) {
    // Rounding to three decimals keeps the written numbers short: 1.23456 becomes 1.235.
    auto r = [](double v) { return std::round(v * 1000.0) / 1000.0; };
    return Json::array({r(x), r(y), r(z)});
}

Json object(const std::string& name, const Json& position, double yaw) {
    Json o = {{"name", name}, {"position", position}};
    // A zero yaw leaves the rotation key out.
    if (yaw != 0) o["rotation"] = vec3(0, yaw, 0);
    return o;
}

Json meshRenderer(const std::string& mesh, const std::string& color) {
    return {{"type", "MeshRenderer"}, {"mesh", mesh}, {"material", {{"color", color}}}};
}

Json boxCollider(const Json& size, const Json& center) {
    return {{"type", "BoxCollider"}, {"size", size}, {"center", center}};
}

void addComponent(Json& obj, Json component) {
    // The array is made on first use, so objects without components carry no empty list.
    if (!obj.contains("components")) obj["components"] = Json::array();
    obj["components"].push_back(std::move(component));
}

void addChild(Json& obj, Json child) {
    if (!obj.contains("children")) obj["children"] = Json::array();
    obj["children"].push_back(std::move(child));
}

Json part(const std::string& name, const std::string& mesh, const Json& localPosition, const Json& scale,
          const std::string& color) {
    Json o = {{"name", name}, {"position", localPosition}, {"scale", scale}};
    addComponent(o, meshRenderer(mesh, color));
    return o;
}

std::string shade(const std::string& hex, double f) {
    // Mid grey stands in when the text is not seven characters long or a channel cannot be read.
    unsigned r = 128, g = 128, b = 128;
    if (hex.size() == 7) std::sscanf(hex.c_str() + 1, "%02x%02x%02x", &r, &g, &b);
    // Channels are clamped to 0..255 and then cut to whole numbers: "#804020" at 0.5 gives
    // "#402010". The clamp also keeps the result within two digits each, which buf has room for.
    auto s = [f](unsigned c) { return unsigned(std::clamp(c * f, 0.0, 255.0)); };
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", s(r), s(g), s(b));
    return buf;
}

}  // namespace levelgen
