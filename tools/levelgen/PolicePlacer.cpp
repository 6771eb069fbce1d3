/*
 * Turns the recipe's police entry into a single prefab instance with a position, a heading and
 * optional overrides for each officer.
 */
#include "PolicePlacer.h"

#include <stdexcept>

namespace levelgen {

Json PolicePlacer::build(const Json& recipe) {
    // The result is a JSON null here, which the caller must test before adding it as a child.
    if (!recipe.contains("police")) return nullptr;
    const Json& p = recipe["police"];
    if (!p.contains("at")) throw std::runtime_error("police.at is missing");
    const Json& at = p["at"];
    double y = at.size() > 2 ? at[1].get<double>() : 0;
    double z = at.size() > 2 ? at[2].get<double>() : at[1].get<double>();
    // The controller finds the group and its officers by these names.
    Json o = {{"prefab", "prefab/Bandits/cops_helper"},
              {"name", "cops_helper"},
              {"position", vec3(at[0].get<double>(), y, z)},
              {"rotation", vec3(0, p.value("yaw", 0.0), 0)}};
    if (p.contains("officers")) {
        Json set = Json::object();
        // Each key under "officers" is used unchanged as the override's object path, and its value
        // becomes that officer's BanditBase fields.
        for (auto it = p["officers"].begin(); it != p["officers"].end(); ++it)
            set[it.key()] = {{"BanditBase", it.value()}};
        o["set"] = set;
    }
    return o;
}

}  // namespace levelgen
