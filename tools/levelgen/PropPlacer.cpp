/*
 * Maps recipe kinds to prefab instances for hazards and builds the glass panes of windows and shop
 * fronts. A hazard's kind is looked up in one table for its prefab and, only if it brings fields,
 * in a second for the component they belong to. Unknown kinds stop the build with an error. Panes
 * are returned to the caller, who decides which object they hang on.
 */
#include "PropPlacer.h"

#include <map>
#include <stdexcept>

namespace levelgen {

namespace {

// Recipe kinds and the prefabs they place.
const std::map<std::string, std::string>& prefabs() {
    // A new kind needs an entry here; one that takes fields also needs one in the component table
    // below.
    static const std::map<std::string, std::string> m = {
        {"barrel", "prefab/Props/Barrel_explosiv"}, {"barrel_decor", "prefab/Props/Barrel_decor"},
        {"trap", "prefab/Props/Trap_load"},         {"spill", "prefab/Props/killBoxExplosiv"},
        {"safeArea", "prefab/Props/saveArea"},      {"bottles", "prefab/Props/bottles_table"},
        {"bottle", "prefab/Props/bottle"},
    };
    return m;
}

// The component each kind's "fields" set.
const std::map<std::string, std::string>& components() {
    // "trap" and "bottles" are absent, so giving them fields is an error. Both barrel kinds share
    // one component.
    static const std::map<std::string, std::string> m = {
        {"barrel", "Barrel_explosiv"}, {"barrel_decor", "Barrel_explosiv"}, {"spill", "KillBoxCollider"},
        {"safeArea", "SaveArea"},      {"bottle", "BottleTrap"},
    };
    return m;
}

}  // namespace

Json PropPlacer::hazards(const Json& list) {
    Json root = object("Props", vec3(0, 0, 0));
    int i = 0;
    // The index counts through the whole list, not per kind, and serves both the default names and
    // the error text.
    for (const Json& h : list) addChild(root, hazard(h, i++));
    return root;
}

Json PropPlacer::hazard(const Json& h, int index) {
    const std::string kind = h.value("kind", "");
    auto it = prefabs().find(kind);
    if (it == prefabs().end()) throw std::runtime_error("hazards[" + std::to_string(index) + "]: unknown kind '" + kind + "'");
    const Json& at = h.at("at");
    // With two numbers in "at" the second is z and the height is 0; with three it is y.
    double y = at.size() > 2 ? at[1].get<double>() : 0;
    double z = at.size() > 2 ? at[2].get<double>() : at[1].get<double>();
    // Names keep what the game looks for in them ("bottle", "saveArea", "killBoxExplosiv").
    const std::string base = it->second.substr(it->second.find_last_of('/') + 1);
    // The default name is the prefab's last path element plus the position in the list: a trap
    // third in the list becomes "Trap_load_3".
    Json o = {{"prefab", it->second},
              {"name", h.value("name", base + "_" + std::to_string(index + 1))},
              {"position", vec3(at[0].get<double>(), y, z)}};
    if (h.contains("yaw")) o["rotation"] = vec3(0, h["yaw"].get<double>(), 0);
    if (h.contains("fields")) {
        auto c = components().find(kind);
        // Failing here keeps a recipe's fields from being dropped without notice.
        if (c == components().end()) throw std::runtime_error("hazards: '" + kind + "' takes no fields");
        o["set"] = {{".", {{c->second, h["fields"]}}}};
    }
    return o;
}

Json PropPlacer::windowPane(const std::string& name, const Json& at, double width, double height) {
    return {{"prefab", "prefab/Props/Glass_window"}, {"name", name}, {"position", at}, {"scale", vec3(width, height, 1)}};
}

// Returns the panes in the building's local frame, 0.05 in front of the wall at frontZ, since the
// front faces -z. With a door there are two panes or none.
std::vector<Json> PropPlacer::shopFront(double w, double frontZ, bool door) {
    const double height = 2.2, y = 1.35, z = frontZ - 0.05;
    std::vector<Json> out;
    auto pane = [&](const std::string& name, double x, double width) {
        out.push_back({{"prefab", "prefab/Props/Glass_shopfront"},
                       {"name", name},
                       {"position", vec3(x, y, z)},
                       {"scale", vec3(width, height, 1)}});
    };
    if (door) {
        // Leave 2 units for the door in the middle.
        double width = w / 2 - 1.6;
        // A front 8 wide gives panes of 2.4 centred at -2.3 and 2.3, so each runs from 1.1 to 3.5
        // off the middle and leaves 0.5 of wall at the end. Fronts of 4.8 or less get no glass
        // beside the door.
        if (width > 0.8) {
            pane("ShopFront_L", -(1.0 + width / 2 + 0.1), width);
            pane("ShopFront_R", 1.0 + width / 2 + 0.1, width);
        }
    } else {
        // One pane leaves 0.6 of wall at either end, so w must be more than 1.2.
        pane("ShopFront", 0, w - 1.2);
    }
    return out;
}

}  // namespace levelgen
