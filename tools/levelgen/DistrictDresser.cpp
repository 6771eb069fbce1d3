/*
 * Builds the extra scenery of a town district as one object tree from the recipe's "district"
 * section. build() makes the stage if there is one, then walks each list and hands every entry to
 * the method for its kind, which returns a finished object to hang under the root. Each piece is
 * modelled around its own origin, with its front towards local -z, and is placed by the recipe's
 * position and, for most kinds, a yaw. Only pieces made by solid() block bullets and walkers. The
 * section is stored by value, so the dresser doesn't depend on the caller's recipe staying alive.
 */
#include "DistrictDresser.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace levelgen {

namespace {

Json navObstacle() { return {{"type", "NavMeshSurfaceSource"}, {"walkable", false}}; }

// The fallback covers a missing key only: a key that is present with null or the wrong type makes
// get() throw.
double num(const Json& j, const char* key, double fallback) { return j.contains(key) ? j[key].get<double>() : fallback; }
std::string str(const Json& j, const char* key, const std::string& fallback) {
    return j.contains(key) ? j[key].get<std::string>() : fallback;
}

// [x, z] on the ground or [x, y, z].
Json at(const Json& j) {
    // Fails with a readable message instead of indexing a missing key. Pipes don't come through
    // here, as they are placed by their end points.
    if (!j.contains("at")) throw std::runtime_error("district: a piece without \"at\"");
    const Json& p = j["at"];
    if (p.size() > 2) return vec3(p[0].get<double>(), p[1].get<double>(), p[2].get<double>());
    return vec3(p[0].get<double>(), 0, p[1].get<double>());
}

// A drawn part that also stops bullets and walkers. The unit cylinder is two high.
Json solid(const std::string& name, const std::string& mesh, const Json& local, const Json& scale,
           const std::string& color) {
    Json o = part(name, mesh, local, scale, color);
    addComponent(o, boxCollider(mesh == "cylinder" ? vec3(1, 2, 1) : vec3(1, 1, 1)));
    addComponent(o, navObstacle());
    return o;
}

}  // namespace

Json DistrictDresser::build() const {
    // The kind only names the root; it doesn't limit which lists are read.
    Json root = object("District_" + str(district_, "kind", "town"), vec3(0, 0, 0));
    if (district_.contains("stage")) addChild(root, stage(district_["stage"]));
    // The counter restarts for each list, so names count from 0 within their kind, such as Flag_0
    // and Tank_0, and follow the recipe's order.
    int i = 0;
    for (auto& f : district_.value("flags", Json::array())) addChild(root, flag(f, i++));
    i = 0;
    for (auto& b : district_.value("banners", Json::array())) addChild(root, banner(b, i++));
    i = 0;
    for (auto& b : district_.value("barriers", Json::array())) addChild(root, barrier(b, i++));
    i = 0;
    for (auto& c : district_.value("chimneys", Json::array())) addChild(root, chimney(c, i++));
    i = 0;
    for (auto& t : district_.value("tanks", Json::array())) addChild(root, tank(t, i++));
    i = 0;
    for (auto& p : district_.value("pipes", Json::array())) addChild(root, pipe(p, i++));
    i = 0;
    for (auto& c : district_.value("containers", Json::array())) addChild(root, container(c, i++));
    i = 0;
    for (auto& f : district_.value("fences", Json::array())) addChild(root, fence(f, i++));
    return root;
}

Json DistrictDresser::stage(const Json& s) const {
    // A raised platform facing the square, a lectern, and a striped backdrop behind.
    double w = num(s, "width", 10), d = num(s, "depth", 5), h = num(s, "height", 1.0);
    std::string color = str(s, "color", "#7A2E2E");
    Json o = object("Stage", at(s), num(s, "yaw", 0));
    // The platform is the only part of the stage that blocks; the lectern, speakers and backdrop
    // are drawn only and give no cover.
    addChild(o, solid("Platform", "box", vec3(0, h / 2, 0), vec3(w, h, d), shade(color, 0.7)));
    addChild(o, part("Carpet", "box", vec3(0, h + 0.01, 0), vec3(w - 0.6, 0.02, d - 0.6), color));
    // Half the stage's height, and set so that its back edge touches the platform's front: with
    // depth 5 it spans z = -3.3 to -2.5.
    addChild(o, part("Steps", "box", vec3(w / 2 - 1.2, h / 4, -d / 2 - 0.4), vec3(1.6, h / 2, 0.8), "#8C8C88"));
    addChild(o, part("Lectern", "box", vec3(0, h + 0.6, -d / 2 + 1.0), vec3(0.8, 1.2, 0.5), "#5A3A22"));
    addChild(o, part("LecternSeal", "cylinder", vec3(0, h + 0.75, -d / 2 + 0.74), vec3(0.4, 0.02, 0.4), "#E6C65A"));
    // The backdrop: three stripes in the campaign's colours.
    const double bh = num(s, "backdropHeight", 4);
    const char* stripes[] = {"#2E4A8C", "#F2EFE6", "#B8322E"};
    // Each stripe is a third of the backdrop, stacked upwards from the platform. With h = 1 and bh
    // = 4 the centres are at 1.67, 3 and 4.33, which fills y = 1 to 5 without gaps.
    for (int k = 0; k < 3; ++k)
        addChild(o, part("Backdrop_" + std::to_string(k), "box",
                         vec3(0, h + bh * (k + 0.5) / 3, d / 2 - 0.1), vec3(w, bh / 3, 0.1), stripes[k]));
    // The speakers stand on the ground beside the platform, so their height doesn't follow h.
    addChild(o, part("Speakers_L", "box", vec3(-w / 2 - 0.6, 1.2, -d / 2 + 0.5), vec3(0.9, 2.4, 0.8), "#1E1E22"));
    addChild(o, part("Speakers_R", "box", vec3(w / 2 + 0.6, 1.2, -d / 2 + 0.5), vec3(0.9, 2.4, 0.8), "#1E1E22"));
    return o;
}

Json DistrictDresser::flag(const Json& f, int index) const {
    double h = num(f, "height", 7);
    Json o = object("Flag_" + std::to_string(index), at(f), num(f, "yaw", 0));
    addChild(o, part("Pole", "cylinder", vec3(0, h / 2, 0), vec3(0.12, h / 2, 0.12), "#D8D8D0"));
    // Without a colour, flags alternate by their place in the list, so inserting one flips the
    // default colour of those after it.
    std::string color = str(f, "color", index % 2 ? "#B8322E" : "#2E4A8C");
    addChild(o, part("Cloth", "box", vec3(0.8, h - 0.6, 0), vec3(1.5, 1.0, 0.03), color));
    // Reaches 0.015 beyond the cloth on the -z side only; seen from behind, the flag is plain.
    addChild(o, part("Stripe", "box", vec3(0.8, h - 0.6, -0.02), vec3(1.5, 0.25, 0.02), "#F2EFE6"));
    return o;
}

Json DistrictDresser::banner(const Json& b, int index) const {
    // A cloth hung on a facade, drawn only (bullets go on to the wall behind).
    double w = num(b, "width", 6), h = num(b, "height", 1.4);
    // The position is the cloth's centre, not its foot. A banner needs the [x, y, z] form to hang
    // on a wall: with [x, z] its centre is at ground level and half of it is buried.
    Json o = object("Banner_" + std::to_string(index), at(b), num(b, "yaw", 0));
    std::string color = str(b, "color", "#B8322E");
    addChild(o, part("Cloth", "box", vec3(0, 0, 0), vec3(w, h, 0.04), color));
    addChild(o, part("Band", "box", vec3(0, 0, -0.03), vec3(w * 0.8, h * 0.3, 0.02), str(b, "bandColor", "#F2EFE6")));
    return o;
}

Json DistrictDresser::barrier(const Json& b, int index) const {
    // A row of crowd-control rails: waist high, see-through, no cover.
    double len = num(b, "length", 6);
    Json o = object("Barrier_" + std::to_string(index), at(b), num(b, "yaw", 0));
    std::string color = str(b, "color", "#C8C8C0");
    addChild(o, part("RailTop", "box", vec3(0, 1.0, 0), vec3(len, 0.06, 0.06), color));
    addChild(o, part("RailLow", "box", vec3(0, 0.3, 0), vec3(len, 0.05, 0.05), color));
    // One leg about every 2 units, with one at each end: length 6 gives 4 legs, at x = -3, -1, 1
    // and 3. The minimum of 2 keeps a short rail from dividing by zero below.
    int legs = std::max(2, int(len / 2) + 1);
    for (int k = 0; k < legs; ++k)
        addChild(o, part("Leg_" + std::to_string(k), "box", vec3(-len / 2 + k * len / (legs - 1), 0.5, 0),
                         vec3(0.06, 1.0, 0.5), shade(color, 0.8)));
    return o;
}

Json DistrictDresser::chimney(const Json& c, int index) const {
    double h = num(c, "height", 24), r = num(c, "radius", 1.4);
    Json o = object("Chimney_" + std::to_string(index), at(c));
    std::string color = str(c, "color", "#8A4A3A");
    // The mesh is one across and two high, hence twice the radius sideways but half the height
    // upwards.
    addChild(o, solid("Stack", "cylinder", vec3(0, h / 2, 0), vec3(2 * r, h / 2, 2 * r), color));
    // The rings sit at 0.65 and 0.85 of the height, so at 15.6 and 20.4 on a stack of 24. The
    // product with 0.4 comes first, so k / 2 is never an integer division.
    for (int k = 1; k <= 2; ++k)
        addChild(o, part("Ring_" + std::to_string(k), "cylinder", vec3(0, h * (0.45 + 0.4 * k / 2), 0),
                         vec3(2 * r + 0.2, 0.3, 2 * r + 0.2), "#E8E2D8"));
    addChild(o, part("Soot", "cylinder", vec3(0, h + 0.2, 0), vec3(2 * r + 0.1, 0.4, 2 * r + 0.1), "#26221F"));
    return o;
}

Json DistrictDresser::tank(const Json& t, int index) const {
    // A storage tank or silo on its plinth, with a ladder up the side facing the firing position.
    double h = num(t, "height", 8), r = num(t, "radius", 3);
    // No yaw is read for a tank, so the ladder and the stripe stay on the world's -z side.
    Json o = object("Tank_" + std::to_string(index), at(t));
    std::string color = str(t, "color", "#A8AEB0");
    addChild(o, solid("Plinth", "box", vec3(0, 0.3, 0), vec3(2 * r + 0.6, 0.6, 2 * r + 0.6), "#6E6A64"));
    addChild(o, solid("Shell", "cylinder", vec3(0, 0.6 + h / 2, 0), vec3(2 * r, h / 2, 2 * r), color));
    // A flattened sphere centred on the shell's top edge: the lower half is hidden inside, and the
    // upper half forms a low domed roof.
    addChild(o, part("Cap", "sphere", vec3(0, 0.6 + h, 0), vec3(2 * r, 1.2, 2 * r), shade(color, 0.85)));
    addChild(o, part("Ladder", "box", vec3(0, 0.6 + h / 2, -r - 0.05), vec3(0.5, h, 0.06), "#3A3A3A"));
    addChild(o, part("Hazard_stripe", "box", vec3(0, 1.6, -r - 0.02), vec3(r, 0.3, 0.04), "#E2B22A"));
    return o;
}

Json DistrictDresser::pipe(const Json& p, int index) const {
    // A straight run of pipe on trestles between two points at one height.
    const Json& a = p.at("from");
    const Json& b = p.at("to");
    double ax = a[0].get<double>(), az = a[1].get<double>(), bx = b[0].get<double>(), bz = b[1].get<double>();
    double y = num(p, "height", 3), r = num(p, "radius", 0.35);
    double dx = bx - ax, dz = bz - az, len = std::sqrt(dx * dx + dz * dz);
    double yaw = std::atan2(dx, dz) * 180.0 / 3.14159265358979323846;
    // The object sits midway between the ends and is turned so that its local z follows the pipe.
    // From [0, 0] to [12, 0] it stands at (6, 0, 0) with a yaw of 90, and the parts below need
    // only z offsets.
    Json o = object("Pipe_" + std::to_string(index), vec3((ax + bx) / 2, 0, (az + bz) / 2), yaw);
    Json run = part("Run", "cylinder", vec3(0, y, 0), vec3(2 * r, len / 2, 2 * r), str(p, "color", "#6F7E6A"));
    // The cylinder's axis is y, so it is tipped onto z; this is why the length went into the y
    // scale above.
    run["rotation"] = vec3(90, 0, 0);
    addChild(o, run);
    // About one every 6 units and never fewer than two, so both ends are held up: a run of 12 gets
    // 3, at z = -6, 0 and 6.
    int trestles = std::max(2, int(len / 6) + 1);
    for (int k = 0; k < trestles; ++k)
        addChild(o, part("Trestle_" + std::to_string(k), "box", vec3(0, y / 2, -len / 2 + k * len / (trestles - 1)),
                         vec3(0.2, y, 0.2), "#4A4642"));
    return o;
}

Json DistrictDresser::container(const Json& c, int index) const {
    // A shipping container: solid cover with ribbed doors.
    double len = num(c, "length", 6);
    // Fractions are cut off, so 2.9 stacks two boxes; 0 leaves an empty object.
    int stack = int(num(c, "stack", 1));
    Json o = object("Container_" + std::to_string(index), at(c), num(c, "yaw", 0));
    std::string color = str(c, "color", "#2E6A8A");
    for (int k = 0; k < stack; ++k) {
        std::string tone = k % 2 ? shade(color, 0.8) : color;
        // Boxes are 2.6 high and rest on each other, with centres at 1.3, 3.9 and 6.5. The length
        // runs along local z, while fences and barriers run along x.
        addChild(o, solid("Box_" + std::to_string(k), "box", vec3(0, 1.3 + 2.6 * k, 0), vec3(2.4, 2.6, len), tone));
        // Ribs at x = -0.9, -0.3, 0.3 and 0.9, just in front of the -z end, which marks it as the
        // door end.
        for (int rib = 0; rib < 4; ++rib)
            addChild(o, part("Rib_" + std::to_string(k) + "_" + std::to_string(rib), "box",
                             vec3(-0.9 + rib * 0.6, 1.3 + 2.6 * k, -len / 2 - 0.03), vec3(0.08, 2.4, 0.04),
                             shade(tone, 0.6)));
    }
    return o;
}

Json DistrictDresser::fence(const Json& f, int index) const {
    // A wire fence: posts and thin strands; bullets and eyes pass it.
    double len = num(f, "length", 10), h = num(f, "height", 2.2);
    Json o = object("Fence_" + std::to_string(index), at(f), num(f, "yaw", 0));
    // Four wires spread evenly from 0.3 above the ground to 0.1 below the post tops: for a height
    // of 2.2 they are at 0.3, 0.9, 1.5 and 2.1.
    for (int k = 0; k < 4; ++k)
        addChild(o, part("Wire_" + std::to_string(k), "box", vec3(0, 0.3 + k * (h - 0.4) / 3, 0), vec3(len, 0.04, 0.02),
                         "#9CA0A0"));
    // The gap is stretched to fit the length: 10 units give 4 posts, 3.33 apart.
    int posts = std::max(2, int(len / 3) + 1);
    for (int k = 0; k < posts; ++k)
        addChild(o, part("Post_" + std::to_string(k), "cylinder", vec3(-len / 2 + k * len / (posts - 1), h / 2, 0),
                         vec3(0.1, h / 2, 0.1), "#5A5E60"));
    return o;
}

}  // namespace levelgen
