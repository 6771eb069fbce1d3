/*
 * Gives a town the look of its district, "rich" or "night", and its night lighting. The
 * constructor checks the kind, so the other methods can rely on it. Two parts serve code that
 * builds houses: windowLit() decides which panes shine, and dressBuilding() adds trim to a
 * finished house in that house's local coordinates. build() separately makes the objects that
 * belong to no house: the listed features, light pools under lamps and the moon. glow() is the
 * shared step that makes a part shine, and it does nothing by day.
 */
#include "DistrictLook.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "TownBuilder.h"

namespace levelgen {

namespace {

double num(const Json& j, const char* key, double fallback) { return j.contains(key) ? j[key].get<double>() : fallback; }
std::string str(const Json& j, const char* key, const std::string& fallback) {
    return j.contains(key) ? j[key].get<std::string>() : fallback;
}

const Json& districtOf(const Json& town) {
    static const Json none = Json::object();
    return town.contains("district") ? town["district"] : none;
}

// A part that stops bullets and walkers: low cover for the bandits.
Json solid(Json part) {
    addComponent(part, boxCollider(vec3(1, 1, 1)));
    addComponent(part, navSource(false));
    return part;
}

}  // namespace

DistrictLook::DistrictLook(const Json& town)
    : town_(town), kind_(str(districtOf(town), "kind", "")), dark_(town.value("night", false)) {
    // An empty kind is allowed and means no district. A misspelt one stops here instead of quietly
    // giving a plain town.
    if (!kind_.empty() && kind_ != "rich" && kind_ != "night")
        throw std::runtime_error("town.district.kind: unknown kind '" + kind_ + "'");
}

bool DistrictLook::windowLit(int index, int floor, int column) const {
    // A fixed mix of the three numbers instead of a random one, so the same town gets the same
    // windows on every run. House 1, floor 2, column 1 gives 7 + 6 + 5 = 18: lit by night (18 % 5
    // = 3, 18 % 7 = 4), dark by day (18 % 4 = 2).
    const int h = index * 7 + floor * 3 + column * 5;
    // By night most homes are awake; by day a window here and there catches the sun.
    if (night()) return (h % 5) != 0 && (h % 7) != 3;
    return (h % 4) == 0;
}

void DistrictLook::glow(Json& part) const {
    if (!night()) return;
    // Changes the part in place and touches only its mesh renderer, so colliders and other
    // components stay as they were.
    for (Json& c : part["components"])
        if (c.value("type", "") == "MeshRenderer") c["material"]["unlit"] = true;
}

void DistrictLook::dressBuilding(Json& o, const Json& b, double w, double d, int floors) const {
    const std::string color = str(b, "color", "#B9A58C");
    // The facade is on the -z side; smaller z values below lie further out into the street. With d
    // = 8 the front is at -4 and the lawn covers z = -7.1 to -4.1.
    const double front = -d / 2;
    if (rich()) {
        // A lawn strip with a clipped hedge rim and white columns either side of the door.
        addChild(o, part("Lawn", "box", vec3(0, 0.02, front - 1.6), vec3(w, 0.04, 3.0), "#5E8A46"));
        // The inner ends stay at x = -1.4 and 1.4 whatever the width, which leaves a path of 2.8
        // to the door. The house must be wider than 3.2 for the rims to keep a positive width.
        addChild(o, part("HedgeRimL", "box", vec3(-w / 4 - 0.6, 0.35, front - 3.0), vec3(w / 2 - 1.6, 0.7, 0.5), "#2F5A2A"));
        addChild(o, part("HedgeRimR", "box", vec3(w / 4 + 0.6, 0.35, front - 3.0), vec3(w / 2 - 1.6, 0.7, 0.5), "#2F5A2A"));
        // A missing "door" counts as true, so only an explicit false drops the columns and
        // portico.
        if (b.value("door", true)) {
            addChild(o, part("ColumnL", "cylinder", vec3(-1.2, 1.6, front - 0.35), vec3(0.35, 1.6, 0.35), "#EEEAE0"));
            addChild(o, part("ColumnR", "cylinder", vec3(1.2, 1.6, front - 0.35), vec3(0.35, 1.6, 0.35), "#EEEAE0"));
            addChild(o, part("Portico", "box", vec3(0, 3.3, front - 0.4), vec3(3.4, 0.25, 1.0), "#F2EEE4"));
        }
        // Balconies along the upper floors, with a rail in the house's trim.
        for (int f = 1; f < floors; f += 2) {
            const double y = 0.6 + f * 3.2;
            const std::string tag = std::to_string(f);
            addChild(o, part("Balcony_" + tag, "box", vec3(0, y, front - 0.5), vec3(w * 0.7, 0.15, 1.0), "#E6E0D2"));
            addChild(o, part("BalconyRail_" + tag, "box", vec3(0, y + 0.5, front - 0.95), vec3(w * 0.7, 0.08, 0.08),
                             shade(color, 0.5)));
        }
        addChild(o, part("Cornice", "box", vec3(0, floors * 3.2 + 0.2, front - 0.2), vec3(w + 0.4, 0.3, 0.4), "#F4F0E6"));
    } else if (night() && b.value("shopFront", false)) {
        // Shop signs burn by night.
        Json sign = part("NeonSign", "box", vec3(0, 3.05, front - 0.12), vec3(std::min(w - 2.0, 6.0), 0.5, 0.08),
                         str(b, "neon", "#FF3FA0"));
        glow(sign);
        addChild(o, sign);
    }
}

Json DistrictLook::feature(const Json& f, int index) const {
    const std::string kind = str(f, "kind", "");
    const Json& at = f.at("at");
    const double x = at[0].get<double>();
    // With two numbers the second is z and the height is 0; with three it is the height. A missing
    // "at" has already thrown above.
    const double y = at.size() > 2 ? at[1].get<double>() : 0;
    const double z = at.size() > 2 ? at[2].get<double>() : at[1].get<double>();
    // The index counts all features together, so a fountain followed by a hedge become fountain_0
    // and hedge_1.
    Json o = object(kind + "_" + std::to_string(index), vec3(x, y, z), num(f, "yaw", 0));
    if (kind == "fountain") {
        // The basin's rim is knee-high cover; the jet is only drawn.
        addChild(o, solid(part("Basin", "cylinder", vec3(0, 0.4, 0), vec3(5.0, 0.4, 5.0), str(f, "color", "#D8D2C4"))));
        addChild(o, part("Water", "cylinder", vec3(0, 0.78, 0), vec3(4.4, 0.04, 4.4), "#4E86B0"));
        addChild(o, part("Pillar", "cylinder", vec3(0, 1.4, 0), vec3(0.5, 1.0, 0.5), "#D8D2C4"));
        addChild(o, part("Bowl", "cylinder", vec3(0, 2.4, 0), vec3(1.8, 0.15, 1.8), "#D8D2C4"));
        Json jet = part("Jet", "sphere", vec3(0, 2.9, 0), vec3(0.7, 0.9, 0.7), "#A8D4F0C0");
        addChild(o, jet);
    } else if (kind == "hedge") {
        const double len = num(f, "length", 5);
        addChild(o, solid(part("Hedge", "box", vec3(0, 0.6, 0), vec3(len, 1.2, 0.8), str(f, "color", "#2E5B2C"))));
    } else if (kind == "palm") {
        addChild(o, part("Trunk", "cylinder", vec3(0, 3.0, 0), vec3(0.3, 3.0, 0.3), "#8A6A48"));
        // Five leaves turned by 72 degrees to share the circle. Each is centred on the trunk's top
        // and so reaches out both ways.
        for (int k = 0; k < 5; ++k) {
            Json leaf = part("Leaf_" + std::to_string(k), "box", vec3(0, 6.1, 0), vec3(0.5, 0.08, 3.4), "#3E7A36");
            leaf["rotation"] = vec3(-18, k * 72.0, 0);
            addChild(o, leaf);
        }
    } else if (kind == "statue") {
        addChild(o, solid(part("Plinth", "box", vec3(0, 0.6, 0), vec3(1.6, 1.2, 1.6), "#BDB6A8")));
        addChild(o, part("Figure", "capsule", vec3(0, 2.2, 0), vec3(0.6, 1.0, 0.6), str(f, "color", "#6E8C7A")));
    } else if (kind == "awning") {
        const double len = num(f, "length", 6);
        Json a = part("Awning", "box", vec3(0, 2.8, 0), vec3(len, 0.1, 1.6), str(f, "color", "#A8323A"));
        a["rotation"] = vec3(12, 0, 0);
        addChild(o, a);
    } else if (kind == "neon") {
        // Centred on the feature's own position, so a sign above the street needs the three-number
        // form of "at".
        Json sign = part("Neon", "box", vec3(0, 0, 0), vec3(num(f, "length", 3), 0.6, 0.1), str(f, "color", "#3FE0FF"));
        glow(sign);
        addChild(o, sign);
    } else {
        // Reports the position in the list, so the faulty recipe entry can be found.
        throw std::runtime_error("town.district.features[" + std::to_string(index) + "]: unknown kind '" + kind + "'");
    }
    return o;
}

Json DistrictLook::moonAt() const { return districtOf(town_).value("moon", Json::array({-60, 70, 160})); }

// A unit vector from the eye to the same moon that build() hangs, so both follow one recipe value.
// From an eye at the origin, the default moon gives (-0.325, 0.379, 0.866).
Json DistrictLook::moonDirectionFrom(const Json& eye) const {
    const Json m = moonAt();
    double v[3], len = 0;
    for (int k = 0; k < 3; ++k) v[k] = m[k].get<double>() - eye[k].get<double>(), len += v[k] * v[k];
    len = std::sqrt(len);
    // An eye at the moon itself has no direction; straight up is returned instead of dividing by
    // zero.
    if (len < 1e-6) return vec3(0, 1, 0);
    // Rounded, so the scene files stay readable and stable.
    auto r = [](double x) { return std::round(x * 1000) / 1000; };
    return vec3(r(v[0] / len), r(v[1] / len), r(v[2] / len));
}

Json DistrictLook::build() const {
    // Without a kind, a daytime town gives a JSON null, and features listed in its district are
    // not built. A dark town without a kind still goes on, for its features and lamp pools.
    if (kind_.empty() && !dark_) return nullptr;
    Json root = object("District", vec3(0, 0, 0));
    int i = 0;
    for (const Json& f : districtOf(town_).value("features", Json::array())) addChild(root, feature(f, i++));
    if (night()) {
        // A warm pool on the pavement under each lamp, and the moon over the rooftops.
        i = 0;
        for (const Json& p : town_.value("props", Json::array())) {
            // The counter moves only for lamps, so a bench, a lamp and a lamp give LampPool_0 and
            // LampPool_1.
            if (str(p, "kind", "") != "lamp") continue;
            Json pool = part("LampPool_" + std::to_string(i++), "cylinder",
                             vec3(p["at"][0].get<double>(), 0.03, p["at"][1].get<double>()), vec3(5.0, 0.01, 5.0),
                             "#FFD98A40");
            // The pool is a thin unlit disc just above the ground and no real light, so it doesn't
            // brighten what stands in it.
            glow(pool);
            addChild(root, pool);
        }
        // A night district hangs a moon over its rooftops; elsewhere the night sky draws it.
        if (kind_ != "night") return root;
        const Json moon = moonAt();
        Json m = part("Moon", "sphere", vec3(moon[0].get<double>(), moon[1].get<double>(), moon[2].get<double>()),
                      vec3(9, 9, 9), "#F4F1DC");
        glow(m);
        addChild(root, m);
    }
    return root;
}

}  // namespace levelgen
