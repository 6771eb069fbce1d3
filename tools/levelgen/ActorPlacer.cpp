/*
 * Builds the JSON for one actor from its recipe entry, together with the way-point paths it walks.
 * Placing an actor creates each path it names, hangs it under the shared paths_ object and stores
 * the returned path string in the actor's component fields.
 */
#include "ActorPlacer.h"

namespace levelgen {

std::string ActorPlacer::pathObject(const Json& path, const std::string& name) const {
    Json parent = object(name, vec3(0, 0, 0));
    addComponent(parent, {{"type", "WayPointManager"}, {"loop", path.value("loop", false)}});
    for (auto& p : path["points"]) {
        // [name, x, z] or [name, x, y, z], optionally ending in {"face": [x, z]}:
        // the spot a cargo carrier turns to at a pick-up or drop point.
        std::string pname = p[0].get<std::string>();
        // The trailing object is taken off the count before choosing a form: ["A", 1, 2, {"face":
        // [3, 4]}] has four elements but n = 3, so y is 0 and z is 2.
        const bool extra = p.back().is_object();
        const size_t n = p.size() - (extra ? 1 : 0);
        double x = p[1].get<double>();
        double y = n > 3 ? p[2].get<double>() : 0;
        double z = n > 3 ? p[3].get<double>() : p[2].get<double>();
        Json point = object(pname, vec3(x, y, z));
        if (extra && p.back().contains("face")) {
            const Json& f = p.back()["face"];
            // Child positions are relative to the point, so its x and z are subtracted: x = 10 and
            // a face x of 12 give 2.
            addChild(point, object("spot", vec3(f[0].get<double>() - x, 0, f[1].get<double>() - z)));
        }
        addChild(parent, point);
    }
    addChild(paths_, parent);
    return "Paths/" + name;
}

std::string ActorPlacer::civilLooks(const Json& civil) {
    if (civil.contains("looks")) return civil["looks"].get<std::string>();
    // "prefab/Civilians/civil_man_walk" -> "civil_man"
    std::string file = civil["prefab"].get<std::string>();
    // Without a slash the search gives npos, and adding 1 wraps to 0, so the whole name is kept.
    file = file.substr(file.find_last_of('/') + 1);
    const std::string kind = "civil_";
    if (file.compare(0, kind.size(), kind) != 0) return "";
    // Searching starts after the prefix so its own underscore is not found. A name with no further
    // underscore is returned whole.
    return file.substr(0, file.find('_', kind.size()));
}

Json ActorPlacer::place(const Json& a, int index, const std::string& role) const {
    // index counts from zero, so the first unnamed bandit is "Bandit_1".
    std::string name = a.value("name", (role == "bandit" ? "Bandit_" : "Civil_") + std::to_string(index + 1));
    // The randomisers read a civilian's looks from its object name; its paths keep the recipe's name.
    std::string objectName = name;
    if (role == "civil")
        if (std::string looks = civilLooks(a); !looks.empty()) objectName = looks;
    const Json& at = a["at"];
    // Two numbers are x and z on the ground; three are x, y and z.
    double y = at.size() > 2 ? at[1].get<double>() : 0;
    double z = at.size() > 2 ? at[2].get<double>() : at[1].get<double>();
    Json o = {{"prefab", a["prefab"]}, {"name", objectName}, {"position", vec3(at[0].get<double>(), y, z)}};
    if (a.contains("yaw")) o["rotation"] = vec3(0, a["yaw"].get<double>(), 0);
    Json fields = a.value("fields", Json::object());
    // The suffixes keep an actor's two paths apart under the same parent.
    if (a.contains("relax")) fields["wayPointsRelax"] = pathObject(a["relax"], name + "_relax");
    if (a.contains("attack")) fields["wayPointsAttempt"] = pathObject(a["attack"], name + "_attack");
    if (!fields.empty()) {
        std::string component = a.value("component", role == "bandit" ? "BanditBase" : "CivilBase");
        // Written only when there are fields, as nested one-key objects: "." holds the component
        // name, which holds the fields.
        o["set"] = {{".", {{component, fields}}}};
    }
    return o;
}

}  // namespace levelgen
