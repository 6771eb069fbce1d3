/*
 * Turns a town recipe into one tree of scene objects: ground first, then streets, buildings, props
 * and cars in list order, then any district dressing. build() hands each list entry, with its
 * position in the list, to a private method that returns a finished subtree. Optional sizes and
 * colours fall back to defaults through num() and str(), while "at" is read without a fallback.
 * The recipe is held by reference, so it must outlive the builder.
 */
#include "TownBuilder.h"

#include <cmath>
#include <string>

#include "CapitolProps.h"
#include "DistrictLook.h"
#include "DistrictProps.h"
#include "FacadeDresser.h"
#include "PropPlacer.h"
#include "StreetMarkings.h"

namespace levelgen {

namespace {
// The fallback covers a missing key only. A key that is present with a string or null makes get
// throw, which main reports before exiting with 1.
double num(const Json& j, const char* key, double fallback) { return j.contains(key) ? j[key].get<double>() : fallback; }
std::string str(const Json& j, const char* key, const std::string& fallback) {
    return j.contains(key) ? j[key].get<std::string>() : fallback;
}
}  // namespace

Json navSource(bool walkable) { return {{"type", "NavMeshSurfaceSource"}, {"walkable", walkable}}; }

Json TownBuilder::build() const {
    Json root = object("Town", vec3(0, 0, 0));
    addChild(root, ground());
    int i = 0;
    // The counter restarts for each list. A street's number has to stay its position in "streets",
    // because street() passes it to StreetMarkings, which looks the same entry up again.
    for (auto& s : town_.value("streets", Json::array())) addChild(root, street(s, i++));
    i = 0;
    for (auto& b : town_.value("buildings", Json::array())) addChild(root, building(b, i++));
    i = 0;
    for (auto& p : town_.value("props", Json::array())) addChild(root, prop(p, i++));
    i = 0;
    for (auto& c : town_.value("cars", Json::array())) addChild(root, car(c, i++));
    if (Json district = DistrictLook(town_).build(); !district.is_null()) addChild(root, district);
    return root;
}

Json TownBuilder::ground() const {
    double w = num(town_, "width", 120), d = num(town_, "depth", 120);
    // The slab is 0.1 thick and centred at y -0.05, so its top lies at exactly y 0, the height
    // buildings and cars are placed at.
    Json g = object("Ground", vec3(0, -0.05, num(town_, "centerZ", 30)));
    g["scale"] = vec3(w, 0.1, d);
    addComponent(g, meshRenderer("box", str(town_, "groundColor", "#6E7B5A")));
    addComponent(g, boxCollider(vec3(1, 1, 1)));
    addComponent(g, navSource(true));
    return g;
}

Json TownBuilder::street(const Json& s, int index) const {
    // Streets run along x or z; a thin darker slab with a dashed centre line.
    double x = s["at"][0].get<double>(), z = s["at"][1].get<double>();
    double len = num(s, "length", 100), width = num(s, "width", 8);
    bool alongX = str(s, "along", "x") == "x";
    // The parts are laid out with the length on local x whichever way the street runs; the 90
    // degree yaw turns the whole group for a z street.
    Json o = object("Street_" + std::to_string(index), vec3(x, 0.01, z), alongX ? 0 : 90);
    addChild(o, part("Asphalt", "box", vec3(0, 0, 0), vec3(len, 0.02, width), str(s, "color", "#3A3A3E")));
    const std::vector<Json> crossings = StreetMarkings(town_["streets"]).crossings(index);
    // One dash per full 6 units, centred in its slot. A length of 100 gives 16 dashes, from x -47
    // to 43.
    for (int k = 0; k < int(len / 6); ++k) {
        const double dx = -len / 2 + 3 + k * 6;
        bool onCrossing = false;
        // Half a crossing bar (1.5) plus half a dash (1.25) is 2.75, so a dash kept at 3.0 or more
        // from a crossing's centre cannot touch its bars. Changing either length means changing
        // this limit.
        for (const Json& c : crossings) onCrossing |= std::abs(c["position"][0].get<double>() - dx) < 3.0;
        if (!onCrossing)
            addChild(o, part("Dash_" + std::to_string(k), "box", vec3(dx, 0.02, 0), vec3(2.5, 0.01, 0.25), "#E8E2C8"));
    }
    for (const Json& c : crossings) addChild(o, c);
    // Each kerb is 1.2 wide and centred 0.6 outside the asphalt, so its inner face meets the edge
    // without overlapping it.
    addChild(o, part("KerbA", "box", vec3(0, 0.08, width / 2 + 0.6), vec3(len, 0.16, 1.2), "#9C9C96"));
    addChild(o, part("KerbB", "box", vec3(0, 0.08, -width / 2 - 0.6), vec3(len, 0.16, 1.2), "#9C9C96"));
    return o;
}

Json TownBuilder::building(const Json& b, int index) const {
    double x = b["at"][0].get<double>(), z = b["at"][1].get<double>();
    double w = num(b, "width", 10), d = num(b, "depth", 10);
    int floors = int(num(b, "floors", 3));
    // Each storey is 3.2 high with 0.6 added on top, so three floors make 10.2. The window heights
    // below step by the same 3.2 and must change with it.
    double h = floors * 3.2 + 0.6;
    std::string color = str(b, "color", "#B9A58C");
    Json o = object(str(b, "name", "Building_" + std::to_string(index)), vec3(x, 0, z), num(b, "yaw", 0));
    // The body carries the collider that stops bullets and walkers.
    Json body = part("Body", "box", vec3(0, h / 2, 0), vec3(w, h, d), color);
    addComponent(body, boxCollider(vec3(1, 1, 1)));
    addComponent(body, navSource(false));
    addChild(o, body);
    // Windows on the front (towards the firing position, -z) and the sides.
    // "glass" puts panes in them; "shopFront" glazes the ground floor instead.
    const bool glass = b.value("glass", false), shop = b.value("shopFront", false);
    const DistrictLook look(town_);
    // A front 10 wide gets 3 columns, centred at x -3.33, 0 and 3.33. The minimum of 1 keeps a
    // column on a front narrower than 2.6.
    int cols = std::max(1, int(w / 2.6));
    for (int f = shop ? 1 : 0; f < floors; ++f) {
        for (int c = 0; c < cols; ++c) {
            double wx = -w / 2 + (c + 0.5) * (w / cols);
            double wy = 1.9 + f * 3.2;
            // The building's index goes into the choice, so reordering the recipe's buildings can
            // change which windows are lit.
            bool lit = look.windowLit(index, f, c);
            std::string tag = std::to_string(f) + "_" + std::to_string(c);
            Json window = part("Window_" + tag, "box", vec3(wx, wy, -d / 2 - 0.03), vec3(1.2, 1.6, 0.06),
                               lit ? "#F2D98A" : "#2E3A48");
            // Only an unlit window at night gets the dim tint; lit windows, and all windows by
            // day, keep white.
            FacadeDresser::paint(window, lit ? FacadeDresser::Piece::LitWindow : FacadeDresser::Piece::Window,
                                 lit || !look.night() ? "#FFFFFF" : "#505A70");
            if (lit) look.glow(window);
            addChild(o, window);
            // The window's front face is 0.06 out from the wall. The pane sits at 0.08, just in
            // front of it, and is 0.1 smaller each way.
            if (glass) addChild(o, PropPlacer::windowPane("Pane_" + tag, vec3(wx, wy, -d / 2 - 0.08), 1.1, 1.5));
        }
    }
    if (shop) {
        // The backing's front face comes out 0.04 from the wall, the same z that is passed to
        // shopFront for the glass.
        Json inside = part("ShopInside", "box", vec3(0, 1.35, -d / 2 - 0.02), vec3(w - 1.0, 2.3, 0.04), "#3B3430");
        FacadeDresser::paint(inside, FacadeDresser::Piece::ShopInside);
        addChild(o, inside);
        FacadeDresser::awning(o, w, -d / 2);
        for (Json& pane : PropPlacer::shopFront(w, -d / 2 - 0.04, b.value("door", true))) addChild(o, pane);
    }
    // The same "door" flag, with the same default, is given to shopFront above. The two must
    // agree, or the glass would not match the doorway.
    if (b.value("door", true)) {
        Json door = part("Door", "box", vec3(0, 1.1, -d / 2 - 0.04), vec3(1.4, 2.2, 0.08), shade(color, 0.45));
        FacadeDresser::paint(door, FacadeDresser::Piece::Door);
        addChild(o, door);
    }
    FacadeDresser::dress(o, w, d, h, floors, color);
    look.dressBuilding(o, b, w, d, floors);
    // Roof: a parapet ring and a darker top.
    addChild(o, part("Roof", "box", vec3(0, h + 0.05, 0), vec3(w, 0.1, d), shade(color, 0.6)));
    // The walls are 0.3 thick and inset by half that, which keeps their outer faces flush with the
    // building. They start at h + 0.05, inside the roof slab, so no gap shows beneath them.
    addChild(o, part("ParapetFront", "box", vec3(0, h + 0.45, -d / 2 + 0.15), vec3(w, 0.8, 0.3), shade(color, 0.8)));
    addChild(o, part("ParapetBack", "box", vec3(0, h + 0.45, d / 2 - 0.15), vec3(w, 0.8, 0.3), shade(color, 0.8)));
    addChild(o, part("ParapetLeft", "box", vec3(-w / 2 + 0.15, h + 0.45, 0), vec3(0.3, 0.8, d), shade(color, 0.8)));
    addChild(o, part("ParapetRight", "box", vec3(w / 2 - 0.15, h + 0.45, 0), vec3(0.3, 0.8, d), shade(color, 0.8)));
    if (b.value("waterTank", false)) {
        addChild(o, part("Tank", "cylinder", vec3(w / 4, h + 1.6, d / 4), vec3(1.6, 1.4, 1.6), "#7A6A58"));
    }
    return o;
}

Json TownBuilder::prop(const Json& p, int index) const {
    std::string kind = str(p, "kind", "crate");
    double x = p["at"][0].get<double>(), z = p["at"][1].get<double>();
    // A prop's "at" is ordered x, z and then an optional height, not x, y, z.
    double y = p["at"].size() > 2 ? p["at"][2].get<double>() : 0;
    Json o = object(kind + "_" + std::to_string(index), vec3(x, y, z), num(p, "yaw", 0));
    if (kind == "crate") {
        Json c = part("Crate", "box", vec3(0, 0.5, 0), vec3(1, 1, 1), "#8A6A3E");
        addComponent(c, boxCollider(vec3(1, 1, 1)));
        addChild(o, c);
    } else if (kind == "barrel") {
        Json c = part("Barrel", "cylinder", vec3(0, 0.6, 0), vec3(0.8, 0.6, 0.8), str(p, "color", "#2F5E3A"));
        // The collider is 2 high where the crate's is 1, to suit a cylinder that is two units tall
        // before scaling. With y scale 0.6 and centre 0.6 the barrel stands from 0 to 1.2.
        addComponent(c, boxCollider(vec3(1, 2, 1)));
        addChild(o, c);
    } else if (kind == "lamp") {
        addChild(o, part("Pole", "cylinder", vec3(0, 2.2, 0), vec3(0.18, 2.2, 0.18), "#2C2C2C"));
        Json light = part("Light", "sphere", vec3(0, 4.5, 0), vec3(0.6, 0.6, 0.6), "#FFF1B0");
        DistrictLook(town_).glow(light);
        addChild(o, light);
    } else if (kind == "bench") {
        addChild(o, part("Seat", "box", vec3(0, 0.45, 0), vec3(1.8, 0.12, 0.5), "#7B4F2A"));
        addChild(o, part("Back", "box", vec3(0, 0.8, 0.22), vec3(1.8, 0.5, 0.08), "#7B4F2A"));
    } else if (kind == "wall") {
        double len = num(p, "length", 6);
        Json c = part("Wall", "box", vec3(0, 0.6, 0), vec3(len, 1.2, 0.5), str(p, "color", "#A39887"));
        addComponent(c, boxCollider(vec3(1, 1, 1)));
        // Of the kinds built in this method, only the wall is marked as a navigation obstacle;
        // crates and barrels get a collider alone.
        addComponent(c, navSource(false));
        addChild(o, c);
    } else if (kind == "tree") {
        addChild(o, part("Trunk", "cylinder", vec3(0, 1.5, 0), vec3(0.35, 1.5, 0.35), "#5B3B22"));
        addChild(o, part("Crown", "sphere", vec3(0, 3.8, 0), vec3(2.6, 2.4, 2.6), "#3F6B34"));
    } else {
        // CapitolProps is tried only when DistrictProps returns false. A kind that neither dresses
        // raises no error here, and its named object is still returned.
        if (!DistrictProps::dress(kind, p, o)) CapitolProps::dress(kind, p, o);
    }
    return o;
}

Json TownBuilder::car(const Json& c, int index) const {
    double x = c["at"][0].get<double>(), z = c["at"][1].get<double>();
    std::string color = str(c, "color", "#A23030");
    Json o = object("ParkedCar_" + std::to_string(index), vec3(x, 0, z), num(c, "yaw", 0));
    Json body = part("Body", "box", vec3(0, 0.75, 0), vec3(1.9, 0.8, 4.2), color);
    addComponent(body, boxCollider(vec3(1, 1, 1)));
    addComponent(body, navSource(false));
    addChild(o, body);
    // The body's top is at 0.75 + 0.4 = 1.15, which is also the cabin's underside (1.45 - 0.3).
    // The windscreen lies over the cabin's front face at z 0.9.
    addChild(o, part("Cabin", "box", vec3(0, 1.45, -0.2), vec3(1.7, 0.6, 2.2), shade(color, 0.75)));
    addChild(o, part("Windscreen", "box", vec3(0, 1.45, 0.92), vec3(1.6, 0.5, 0.05), "#263848"));
    const double wx[4] = {-0.95, 0.95, -0.95, 0.95}, wz[4] = {1.3, 1.3, -1.3, -1.3};
    for (int k = 0; k < 4; ++k) {
        Json wheel = part("Wheel_" + std::to_string(k), "cylinder", vec3(wx[k], 0.38, wz[k]), vec3(0.76, 0.15, 0.76),
                          "#1A1A1A");
        // A cylinder stands upright by default. The quarter turn about z lays its axis across the
        // car, so 0.76 is the wheel's diameter, and the centre height of 0.38 puts it on the
        // ground.
        wheel["rotation"] = vec3(0, 0, 90);
        addChild(o, wheel);
    }
    return o;
}

}  // namespace levelgen
