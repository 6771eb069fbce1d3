/*
 * Parses JSON shapes and paints, and answers the questions a rasteriser asks of them: how far a
 * point is from the outline, which box to scan and what colour a point has. Parsing reduces every
 * notation to a few stored forms, such as a centre with half extents or a list of points, and the
 * distance and bounds code switches on the stored kind. A new kind therefore needs matching cases
 * in both. Palette names are resolved while parsing, so a finished shape holds plain colours and
 * no longer needs the palette.
 */
#include "Shape.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace artgen {

namespace {
constexpr float kPi = 3.14159265358979f;

// Projects the point onto the segment and clamps to its ends. From (0,0) to (10,0), the point
// (13,4) has t = 1.3, clamped to 1, and so a distance of 5. A zero-length segment counts as a
// single point.
float segmentDistance(float px, float py, const Pt& a, const Pt& b) {
    float dx = b.x - a.x, dy = b.y - a.y;
    float len2 = dx * dx + dy * dy;
    float t = len2 > 0 ? std::clamp(((px - a.x) * dx + (py - a.y) * dy) / len2, 0.0f, 1.0f) : 0.0f;
    float ex = px - (a.x + dx * t), ey = py - (a.y + dy * t);
    return std::sqrt(ex * ex + ey * ey);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw std::runtime_error(std::string("not a hex digit: ") + c);
}

// The count must match exactly, so callers can index the result without further checks.
std::vector<float> numbers(const Json& j, size_t count, const char* what) {
    if (!j.is_array() || j.size() != count) throw std::runtime_error(std::string(what) + " needs " + std::to_string(count) + " numbers");
    std::vector<float> out;
    for (const Json& v : j) out.push_back(v.get<float>());
    return out;
}

std::vector<Pt> pointList(const Json& j, const char* what) {
    if (!j.is_array() || j.size() < 2) throw std::runtime_error(std::string(what) + " needs at least two points");
    std::vector<Pt> out;
    for (const Json& p : j) {
        auto v = numbers(p, 2, what);
        out.push_back({v[0], v[1]});
    }
    return out;
}

// A string is a solid colour. An object is tested for linear before radial, so linear wins if both
// are present.
Paint parsePaint(const Json& j, const std::map<std::string, std::string>& palette) {
    Paint p;
    if (j.is_string()) {
        p.kind = Paint::Kind::Solid;
        p.c0 = p.c1 = parseColor(j.get<std::string>(), palette);
        return p;
    }
    if (j.contains("linear")) {
        p.kind = Paint::Kind::Linear;
        p.c0 = parseColor(j.at("linear").at(0).get<std::string>(), palette);
        p.c1 = parseColor(j.at("linear").at(1).get<std::string>(), palette);
        auto a = numbers(j.at("from"), 2, "linear from"), b = numbers(j.at("to"), 2, "linear to");
        p.x0 = a[0], p.y0 = a[1], p.x1 = b[0], p.y1 = b[1];
        return p;
    }
    if (j.contains("radial")) {
        p.kind = Paint::Kind::Radial;
        p.c0 = parseColor(j.at("radial").at(0).get<std::string>(), palette);
        p.c1 = parseColor(j.at("radial").at(1).get<std::string>(), palette);
        auto c = numbers(j.at("c"), 2, "radial c");
        p.x0 = c[0], p.y0 = c[1];
        p.radius = j.at("r").get<float>();
        return p;
    }
    throw std::runtime_error("a paint is a colour, a linear or a radial gradient");
}

// Clamping holds the end colours beyond a gradient's two ends. Alpha is interpolated like the
// colour channels.
Rgba mix(const Rgba& a, const Rgba& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

Rgba parseColor(const std::string& text, const std::map<std::string, std::string>& palette) {
    if (!text.empty() && text[0] == '$') {
        auto it = palette.find(text.substr(1));
        if (it == palette.end()) throw std::runtime_error("no colour named " + text);
        // A palette entry may itself be a "$name", and such a chain has to end in a # colour.
        return parseColor(it->second, palette);
    }
    if (text.size() != 7 && text.size() != 9) throw std::runtime_error("colour '" + text + "' is not #RRGGBB[AA]");
    if (text[0] != '#') throw std::runtime_error("colour '" + text + "' does not start with #");
    // Reads two hex digits starting at i: in "#F5C542", byte(1) is 245 / 255, about 0.96.
    auto byte = [&](size_t i) { return float(hexDigit(text[i]) * 16 + hexDigit(text[i + 1])) / 255.0f; };
    return {byte(1), byte(3), byte(5), text.size() == 9 ? byte(7) : 1.0f};
}

Rgba Paint::at(float x, float y) const {
    switch (kind) {
        case Kind::None: return {};
        case Kind::Solid: return c0;
        case Kind::Linear: {
            float dx = x1 - x0, dy = y1 - y0;
            float len2 = dx * dx + dy * dy;
            // Position along the axis as a fraction: from (0,0) to (0,100), a point at y = 25
            // gives 0.25 whatever its x. Equal end points give c0.
            return mix(c0, c1, len2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0.0f);
        }
        case Kind::Radial: {
            float dx = x - x0, dy = y - y0;
            // The floor on the radius avoids dividing by zero.
            return mix(c0, c1, std::sqrt(dx * dx + dy * dy) / std::max(radius, 1e-6f));
        }
    }
    return {};
}

// The first key that matches in this order decides the kind, and any other shape key is ignored.
Shape Shape::parse(const Json& j, const std::map<std::string, std::string>& palette) {
    Shape s;
    if (j.contains("circle")) {
        auto v = numbers(j["circle"], 3, "circle");
        s.kind_ = Kind::Circle, s.cx_ = v[0], s.cy_ = v[1], s.rx_ = v[2];
    } else if (j.contains("ellipse")) {
        auto v = numbers(j["ellipse"], 4, "ellipse");
        s.kind_ = Kind::Ellipse, s.cx_ = v[0], s.cy_ = v[1], s.rx_ = v[2], s.ry_ = v[3];
    } else if (j.contains("rect")) {
        auto v = numbers(j["rect"], 4, "rect");
        // Stored as centre and half extents: [10, 20, 40, 30] becomes centre (30, 35) and halves
        // 20 and 15. The corner radius is then held to at most 15, or the inner box in distance()
        // would turn negative.
        s.kind_ = Kind::Rect, s.cx_ = v[0] + v[2] / 2, s.cy_ = v[1] + v[3] / 2, s.rx_ = v[2] / 2, s.ry_ = v[3] / 2;
        s.radius_ = std::min(j.value("radius", 0.0f), std::min(s.rx_, s.ry_));
    } else if (j.contains("poly")) {
        s.kind_ = Kind::Poly, s.points_ = pointList(j["poly"], "poly");
    } else if (j.contains("line")) {
        s.kind_ = Kind::Line, s.points_ = pointList(j["line"], "line");
        s.width_ = j.value("width", 1.0f);
    } else if (j.contains("ring")) {
        auto v = numbers(j["ring"], 3, "ring");
        // The presence of "from" alone selects an arc; "to" by itself leaves a full ring.
        s.kind_ = j.contains("from") ? Kind::Arc : Kind::Ring, s.cx_ = v[0], s.cy_ = v[1], s.rx_ = v[2];
        s.width_ = j.value("width", 1.0f);
        s.from_ = j.value("from", 0.0f) * kPi / 180, s.to_ = j.value("to", 360.0f) * kPi / 180;
    } else if (j.contains("star")) {
        auto v = numbers(j["star"], 4, "star");
        int n = j.value("points", 5);
        if (n < 3) throw std::runtime_error("a star needs three points or more");
        float rot = j.value("rotate", 0.0f) * kPi / 180;
        s.kind_ = Kind::Poly;
        // Vertices alternate between outer and inner radius, starting straight up because y grows
        // downwards. Five points give ten vertices 36 degrees apart.
        for (int i = 0; i < 2 * n; ++i) {
            float a = rot - kPi / 2 + float(i) * kPi / float(n);
            float r = i % 2 ? v[3] : v[2];
            s.points_.push_back({v[0] + std::cos(a) * r, v[1] + std::sin(a) * r});
        }
    } else {
        throw std::runtime_error("unknown shape: " + j.dump());
    }
    if (j.contains("fill")) s.fill = parsePaint(j["fill"], palette);
    if (j.contains("stroke")) s.stroke = parsePaint(j["stroke"], palette);
    // Naming a stroke is enough to get one a unit wide; without a stroke the width defaults to
    // zero.
    s.strokeWidth = j.value("strokeWidth", s.stroke.kind == Paint::Kind::None ? 0.0f : 1.0f);
    s.opacity = j.value("opacity", 1.0f);
    if (s.fill.kind == Paint::Kind::None && s.stroke.kind == Paint::Kind::None)
        throw std::runtime_error("shape without fill or stroke: " + j.dump());
    return s;
}

float Shape::distance(float x, float y) const {
    switch (kind_) {
        case Kind::Circle: return std::sqrt((x - cx_) * (x - cx_) + (y - cy_) * (y - cy_)) - rx_;
        case Kind::Ellipse: {
            // Scales to a unit circle and back by the smaller radius. The sign is exact, but the
            // size is an estimate: with radii 20 and 10, the point 30 along the long axis yields
            // 5. Both radii must be non-zero.
            float nx = (x - cx_) / rx_, ny = (y - cy_) / ry_;
            return (std::sqrt(nx * nx + ny * ny) - 1) * std::min(rx_, ry_);
        }
        case Kind::Rect: {
            // Measures to a box shrunk by the corner radius, then takes the radius off again. With
            // halves 20 and 15 and radius 5, a point (18, 14) from the centre gives q = (3, 4),
            // length 5, distance 0: it is on the rounded corner. The min term supplies the
            // negative depth inside the shrunk box.
            float qx = std::fabs(x - cx_) - (rx_ - radius_), qy = std::fabs(y - cy_) - (ry_ - radius_);
            float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
            return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius_;
        }
        case Kind::Poly: {
            float d = 1e30f;
            bool inside = false;
            // k trails i and starts at the last point, which closes the polygon.
            for (size_t i = 0, k = points_.size() - 1; i < points_.size(); k = i++) {
                const Pt &a = points_[i], &b = points_[k];
                d = std::min(d, segmentDistance(x, y, a, b));
                // Even-odd crossing test. Comparing with > on both ends counts a shared vertex
                // once and skips horizontal edges, so the division never sees zero.
                if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
            }
            return inside ? -d : d;
        }
        case Kind::Line: {
            float d = 1e30f;
            for (size_t i = 0; i + 1 < points_.size(); ++i) d = std::min(d, segmentDistance(x, y, points_[i], points_[i + 1]));
            return d - width_ / 2;
        }
        case Kind::Ring: return std::fabs(std::sqrt((x - cx_) * (x - cx_) + (y - cy_) * (y - cy_)) - rx_) - width_ / 2;
        case Kind::Arc: {
            // Angles grow clockwise on screen (y down); the arc's ends are round.
            float a = std::atan2(y - cy_, x - cx_);
            float span = to_ - from_;
            // Angle past the arc's start, wrapped to one turn; adding 4 pi keeps fmod's argument
            // positive for ordinary starts. For 270 to 450 degrees, a point at 0 gives 90, within
            // the span of 180. An arc across zero is thus written 270 to 450, not 270 to 90.
            float rel = std::fmod(a - from_ + 4 * kPi, 2 * kPi);
            if (rel <= span) return std::fabs(std::sqrt((x - cx_) * (x - cx_) + (y - cy_) * (y - cy_)) - rx_) - width_ / 2;
            // Outside the span the nearer end point decides, which is what makes the caps round.
            Pt e0{cx_ + std::cos(from_) * rx_, cy_ + std::sin(from_) * rx_};
            Pt e1{cx_ + std::cos(to_) * rx_, cy_ + std::sin(to_) * rx_};
            float d0 = std::sqrt((x - e0.x) * (x - e0.x) + (y - e0.y) * (y - e0.y));
            float d1 = std::sqrt((x - e1.x) * (x - e1.x) + (y - e1.y) * (y - e1.y));
            return std::min(d0, d1) - width_ / 2;
        }
    }
    return 1e30f;
}

std::array<float, 4> Shape::bounds() const {
    // Half the stroke lies outside the outline, and one more unit is margin.
    float pad = strokeWidth / 2 + 1;
    switch (kind_) {
        case Kind::Circle:
        case Kind::Ring:
        case Kind::Arc: {
            // width_ is zero for a circle. An arc uses the box of its whole ring.
            float r = rx_ + width_ / 2 + pad;
            return {cx_ - r, cy_ - r, cx_ + r, cy_ + r};
        }
        case Kind::Ellipse:
        case Kind::Rect: return {cx_ - rx_ - pad, cy_ - ry_ - pad, cx_ + rx_ + pad, cy_ + ry_ + pad};
        case Kind::Poly:
        case Kind::Line: {
            // Starts inverted so the first point sets all four sides.
            std::array<float, 4> b{1e30f, 1e30f, -1e30f, -1e30f};
            for (const Pt& p : points_) b = {std::min(b[0], p.x), std::min(b[1], p.y), std::max(b[2], p.x), std::max(b[3], p.y)};
            float w = kind_ == Kind::Line ? width_ / 2 : 0.0f;
            return {b[0] - w - pad, b[1] - w - pad, b[2] + w + pad, b[3] + w + pad};
        }
    }
    return {0, 0, 0, 0};
}

}  // namespace artgen
