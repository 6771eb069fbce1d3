#pragma once
// Builders for the meta screens' UI and props, so the screens read as
// "a card here, a button there" rather than as JSON plumbing. Positions are
// canvas units of a 1280x720 reference scaled to the screen height, so a
// layout anchored to the centre and the corners holds from 16:9 to 21:9.
#include <string>

#include <nlohmann/json.hpp>

namespace metagen {

using Json = nlohmann::ordered_json;

struct Anchor {
    double minX, minY, maxX, maxY;
};
inline constexpr Anchor kCentre{0.5, 0.5, 0.5, 0.5};
inline constexpr Anchor kStretch{0, 0, 1, 1};
inline constexpr Anchor kTopLeft{0, 1, 0, 1};
inline constexpr Anchor kTopRight{1, 1, 1, 1};
inline constexpr Anchor kTop{0.5, 1, 0.5, 1};
inline constexpr Anchor kBottom{0.5, 0, 0.5, 0};
inline constexpr Anchor kBottomRight{1, 0, 1, 0};
inline constexpr Anchor kBottomLeft{0, 0, 0, 0};

// A UI object: anchors, position of its centre from the anchor, size.
Json ui(const std::string& name, Anchor a, double x, double y, double w, double h);
// Stretched over its parent, with an inset on every side.
Json fill(const std::string& name, double inset = 0);
Json& add(Json& obj, Json component);
Json& child(Json& obj, Json c);
Json image(const std::string& hex, double alpha = 1, bool raycast = false);
Json disc(const std::string& hex, double alpha = 1);
Json filled(const std::string& hex, double amount, const std::string& method = "Horizontal");
Json text(const std::string& value, int size, const std::string& hex = "#FFFFFF");
Json localised(const std::string& key);
// A button calling `method` on the object at `target` (a path in the file).
Json button(const std::string& method, const std::string& target = ".");
Json animator(const std::string& controller);
Json color(const std::string& hex, double alpha = 1);
Json vec3(double x, double y, double z);
// A label stretched over its parent.
Json label(const std::string& value, int size, const std::string& key = "", const std::string& hex = "#FFFFFF");
// A money, token or bullet counter at the top left: a dim box, the icon and
// the number.
Json counter(const std::string& name, const std::string& textName, double x, const std::string& iconHex);
// Hidden until its screen shows it.
Json inactive(Json obj);
// A coloured button that takes touches: its click, then its caption over it.
Json textButton(Json obj, const std::string& hex, Json click, Json caption);
// A 3D object and a drawn primitive under it.
Json object3d(const std::string& name, Json position, Json rotation = nullptr, Json scale = nullptr);
Json part(const std::string& name, const std::string& mesh, Json position, Json scale, const std::string& hex);
// The money or token flight effect prefab.
Json flightPrefab(const std::string& name, const std::string& hex);
// The settings, camera and light every meta scene has, then the screen prefab.
Json metaScene(const std::string& screenPrefab, const std::string& background, Json extraObjects = Json::array());
void write(const std::string& path, const Json& j);

}  // namespace metagen

namespace metagen {

// Canvas units (from the screen centre, 720 to the screen height) of a world
// point seen by the meta scenes' camera, so UI laid over 3D props stays on
// them at every aspect ratio.
struct CanvasPoint {
    double x, y, scale;  // scale: canvas units per world unit at that depth
};
CanvasPoint project(double x, double y, double z);
// An epic weapon drawn from its six parts "p1" ... "p6", over a dim outline.
Json rifle(const std::string& name, double x, double y, double scale, int weapon, bool ghost);
// A canvas root scaled to the screen height.
Json canvas(const std::string& name, int sortingOrder);

}  // namespace metagen
