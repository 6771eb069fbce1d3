#pragma once
// Vector shapes an artist writes in a recipe, as signed distance fields:
// negative inside, positive outside, in the drawing's own units (y down).
//   {"circle": [x, y, r]}                    {"ellipse": [x, y, rx, ry]}
//   {"rect": [x, y, w, h], "radius": r}      {"poly": [[x, y], ...]}
//   {"line": [[x, y], ...], "width": w}      (round ends)
//   {"ring": [x, y, r], "width": w, "from": deg, "to": deg}   (an arc when from/to are given)
//   {"star": [x, y, r, inner], "points": n, "rotate": deg}
// Paint: "fill" (a colour, or {"linear": [c0, c1], "from": [x, y], "to": [x, y]}
// or {"radial": [c0, c1], "c": [x, y], "r": r}), "stroke" and "strokeWidth",
// "opacity". Colours are "#RRGGBB", "#RRGGBBAA" or "$name" from the palette.
#include <array>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace artgen {

using Json = nlohmann::json;

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

struct Paint {
    enum class Kind { None, Solid, Linear, Radial } kind = Kind::None;
    Rgba c0, c1;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0, radius = 1;
    Rgba at(float x, float y) const;
};

struct Pt {
    float x = 0, y = 0;
};

class Shape {
public:
    enum class Kind { Circle, Ellipse, Rect, Poly, Line, Ring, Arc };
    // Throws std::runtime_error naming what is wrong.
    static Shape parse(const Json& j, const std::map<std::string, std::string>& palette);

    float distance(float x, float y) const;
    // Box the shape and its stroke can touch: minX, minY, maxX, maxY.
    std::array<float, 4> bounds() const;

    Paint fill, stroke;
    float strokeWidth = 0;
    float opacity = 1;

private:
    Kind kind_ = Kind::Circle;
    std::vector<Pt> points_;
    float cx_ = 0, cy_ = 0, rx_ = 0, ry_ = 0, radius_ = 0, width_ = 0, from_ = 0, to_ = 0;
};

Rgba parseColor(const std::string& text, const std::map<std::string, std::string>& palette);

}  // namespace artgen
