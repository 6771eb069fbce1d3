#pragma once
// The look of a part of town beyond its streets and buildings, from the
// town's "district" object:
//   "district": { "kind": "rich" | "night",
//                 "features": [ { "kind": "fountain" | "hedge" | "palm" | "statue" | "neon" | "awning",
//                                 "at": [x, z] or [x, y, z], "yaw": deg, "length": n, "color": "#RRGGBB" } ] }
// A rich quarter dresses its buildings with lawns, columns and balconies;
// a night district lights most windows and pools light under its lamps.
#include "JsonOut.h"

namespace levelgen {

class DistrictLook {
public:
    explicit DistrictLook(const Json& town);

    bool rich() const { return kind_ == "rich"; }
    // A night district, or any town the level plays by night ("night": true).
    bool night() const { return kind_ == "night" || dark_; }
    // Where the moon hangs over a night town.
    Json moonAt() const;
    // The sky's moon lies behind the moon object as seen from `eye`, so its glow rings it.
    Json moonDirectionFrom(const Json& eye) const;
    // Whether the window at (floor, column) of building `index` shows a light.
    bool windowLit(int index, int floor, int column) const;
    // A lit window or lamp glows at night: drawn without the sun's shading.
    void glow(Json& part) const;
    // Dressing in front of a building (its local frame, front towards -z).
    void dressBuilding(Json& building, const Json& recipe, double width, double depth, int floors) const;
    // Everything the district adds on its own: features, lamp light pools,
    // the moon. Null when the town names no district.
    Json build() const;

private:
    Json feature(const Json& f, int index) const;
    const Json& town_;
    std::string kind_;
    bool dark_ = false;
};

}  // namespace levelgen
