/*
 * Builds the market and dock props out of plain primitives, added as children to an object the
 * caller has already placed and named. The public entry matches the kind string and hands the
 * recipe and that object to one local builder. Builders read their options from the recipe with
 * defaults, so an empty recipe still gives a full prop. All coordinates are local to the object,
 * with y = 0 as its base, and nothing is kept between calls.
 */
#include "DistrictProps.h"

#include "TownBuilder.h"

namespace levelgen {

namespace {

std::string colorOf(const Json& p, const std::string& fallback) { return p.value("color", fallback); }

// A market stall: a counter with goods, four poles and a striped awning.
void stall(const Json& p, Json& o) {
    const std::string awning = colorOf(p, "#B8402E");
    Json counter = part("Counter", "box", vec3(0, 0.5, 0), vec3(2.4, 1.0, 1.0), "#7A5636");
    // The collider is a unit cube because the part's scale already carries the measurements;
    // giving 2.4 x 1 x 1 here too would count them twice.
    addComponent(counter, boxCollider(vec3(1, 1, 1)));
    addComponent(counter, navSource(false));
    addChild(o, counter);
    const char* goods[] = {"#D9A13A", "#7FA83C", "#C4452E"};
    for (int k = 0; k < 3; ++k)
        addChild(o, part("Goods_" + std::to_string(k), "sphere", vec3(-0.75 + 0.75 * k, 1.12, 0), vec3(0.6, 0.25, 0.6),
                         goods[k]));
    const double px[4] = {-1.15, 1.15, -1.15, 1.15}, pz[4] = {-0.45, -0.45, 0.45, 0.45};
    for (int k = 0; k < 4; ++k)
        addChild(o, part("Pole_" + std::to_string(k), "cylinder", vec3(px[k], 1.2, pz[k]), vec3(0.08, 1.2, 0.08),
                         "#3A3028"));
    // Four strips 0.6 wide, centred at -0.9, -0.3, 0.3 and 0.9, meet edge to edge and cover -1.2
    // to 1.2, the counter's width. Even strips take the recipe's colour, odd ones stay pale.
    for (int k = 0; k < 4; ++k)
        addChild(o, part("Awning_" + std::to_string(k), "box", vec3(-0.9 + 0.6 * k, 2.45, 0), vec3(0.6, 0.06, 1.3),
                         k % 2 ? "#EDE6D6" : awning));
}

// A shipping container, 6 long; "stack" puts more on top.
void container(const Json& p, Json& o) {
    const std::string color = colorOf(p, "#2F6A8A");
    const int stack = p.value("stack", 1);
    // Each box is 2.6 high and centred at 1.3 + 2.6 * k, so a stack of two has centres at 1.3 and
    // 3.9 and touches at 2.6. A stack of zero or less adds nothing.
    for (int k = 0; k < stack; ++k) {
        const std::string shadeOf = shade(color, k % 2 ? 0.8 : 1.0);
        Json box = part("Box_" + std::to_string(k), "box", vec3(0, 1.3 + 2.6 * k, 0), vec3(2.4, 2.6, 6.0), shadeOf);
        addComponent(box, boxCollider(vec3(1, 1, 1)));
        addComponent(box, navSource(false));
        addChild(o, box);
        // The ribs stand slightly proud of the box's -x face only, at z from -2.4 to 2.4. Their
        // shade comes from the base colour, so it is the same on darkened boxes.
        for (int r = 0; r < 5; ++r)
            addChild(o, part("Rib_" + std::to_string(k) + "_" + std::to_string(r), "box",
                             vec3(-1.22, 1.3 + 2.6 * k, -2.4 + 1.2 * r), vec3(0.05, 2.4, 0.12), shade(color, 0.6)));
    }
}

// A dock crane: two legs, a tower and a boom out over the quay.
void crane(const Json& p, Json& o) {
    const std::string color = colorOf(p, "#C89A2A");
    // The height is that of the boom's centre line, and the frame scales with it: at 16 the legs
    // reach from 0 to 8 and the tower from 8 to 16.
    const double h = p.value("height", 16.0);
    for (int k = 0; k < 2; ++k) {
        Json leg = part("Leg_" + std::to_string(k), "box", vec3(k ? 2.5 : -2.5, h / 4, 0), vec3(0.6, h / 2, 0.6), color);
        addComponent(leg, boxCollider(vec3(1, 1, 1)));
        addChild(o, leg);
    }
    addChild(o, part("Beam", "box", vec3(0, h / 2, 0), vec3(5.6, 0.6, 0.7), color));
    addChild(o, part("Tower", "box", vec3(0, h * 0.75, 0), vec3(1.2, h / 2, 1.2), color));
    addChild(o, part("Cab", "box", vec3(0, h * 0.82, -1.0), vec3(1.6, 1.4, 1.0), "#D8D2C0"));
    // The boom is 14 long and centred at z = 5, so it runs from -2 behind the tower to 12 in
    // front, with the cable at 10.
    addChild(o, part("Boom", "box", vec3(0, h, 5), vec3(0.7, 0.6, 14), shade(color, 0.85)));
    // The cable has a fixed length of 6 and ends at h - 6, where the hook's top begins. The hook
    // reaches down to h - 6.4, so a height above 6.4 keeps it clear of the base.
    addChild(o, part("Cable", "box", vec3(0, h - 3, 10), vec3(0.05, 6, 0.05), "#202020"));
    addChild(o, part("Hook", "box", vec3(0, h - 6.2, 10), vec3(0.5, 0.4, 0.3), "#303030"));
}

// A squat mooring post at the quay's edge.
void bollard(const Json& p, Json& o) {
    addChild(o, part("Post", "cylinder", vec3(0, 0.35, 0), vec3(0.45, 0.35, 0.45), colorOf(p, "#2A2A2A")));
}

// Water below the quay: a dark slab the size the recipe gives.
void water(const Json& p, Json& o) {
    const double w = p.value("width", 40.0), d = p.value("depth", 12.0);
    addChild(o, part("Water", "box", vec3(0, 0.0, 0), vec3(w, 0.04, d), colorOf(p, "#24485A")));
    // The edge is 0.6 deep and set 0.3 beyond the water's -z side, so the two just touch: a depth
    // of 12 puts it from -6.6 to -6.
    addChild(o, part("QuayEdge", "box", vec3(0, 0.15, -d / 2 - 0.3), vec3(w, 0.3, 0.6), "#8E8A80"));
}

}  // namespace

// An unknown kind leaves o untouched, so the caller can still dress it another way. Kinds match
// exactly, case included; a new builder needs its own branch here.
bool DistrictProps::dress(const std::string& kind, const Json& p, Json& o) {
    if (kind == "stall") stall(p, o);
    else if (kind == "container") container(p, o);
    else if (kind == "crane") crane(p, o);
    else if (kind == "bollard") bollard(p, o);
    else if (kind == "water") water(p, o);
    else return false;
    return true;
}

}  // namespace levelgen
