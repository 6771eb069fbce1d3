/*
 * Finds where one street is met by streets running the other way and returns up to two groups of
 * bars for each meeting, one on either side. Positions come out in the street's local frame, so
 * the caller can hang the groups under the street object and read their x to keep other markings
 * clear.
 */
#include "StreetMarkings.h"

#include <cmath>
#include <string>

namespace levelgen {

namespace {
double num(const Json& j, const char* key, double fallback) { return j.contains(key) ? j[key].get<double>() : fallback; }
bool alongX(const Json& s) { return s.value("along", "x") == "x"; }
}  // namespace

std::vector<Json> StreetMarkings::crossings(int index) const {
    std::vector<Json> out;
    const Json& s = streets_[size_t(index)];
    const bool sx = alongX(s);
    const double len = num(s, "length", 100), width = num(s, "width", 8);
    const double along = s["at"][sx ? 0 : 1].get<double>(), across = s["at"][sx ? 1 : 0].get<double>();
    int n = 0;
    for (const Json& t : streets_) {
        if (alongX(t) == sx) continue;
        const double tLen = num(t, "length", 100), tWidth = num(t, "width", 8);
        const double tAlong = t["at"][sx ? 0 : 1].get<double>();   // where it meets us, on our length
        const double tAcross = t["at"][sx ? 1 : 0].get<double>();  // its middle, across us
        // Drops meetings too near our ends, then side streets that stop short of us.
        if (std::abs(tAlong - along) > len / 2 - tWidth) continue;
        if (std::abs(tAcross - across) > tLen / 2 + width) continue;
        // In our local frame x runs along us; a z street's rotation flips it.
        const double at = (sx ? 1 : -1) * (tAlong - along);
        for (double side : {-1.0, 1.0}) {
            // A side street 8 wide gives 6.2 either side of its middle, so bars 3.0 long start 0.7
            // beyond its edge.
            const double cx = at + side * (tWidth / 2 + 2.2);
            if (std::abs(cx) > len / 2 - 2) continue;
            const std::string name = "Crossing_" + std::to_string(n++);
            Json c = object(name, vec3(cx, 0.021, 0));
            // For width 8, b runs from 0 to 6: seven bars, at z -3.25 to 2.75.
            for (int b = 0; b * 1.0 + 0.75 < width - 0.5; ++b)
                addChild(c, part("Bar_" + std::to_string(b), "box", vec3(0, 0, -width / 2 + 0.75 + b * 1.0),
                                 vec3(3.0, 0.012, 0.5), "#ECEAE0"));
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace levelgen
