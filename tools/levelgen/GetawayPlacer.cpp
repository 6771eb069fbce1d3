/*
 * Places getaway cars and their open roads from one recipe list, and the trigger box that stands
 * for the hero as the riders' target. Cars and roads are built by separate calls that walk the
 * list in the same order and share one naming helper, which is how a car's path string meets its
 * road. Both results are therefore needed in the level. The recipe is held by reference and must
 * outlive the placer.
 */
#include "GetawayPlacer.h"

#include <cmath>
#include <stdexcept>
#include <utility>
#include <string>

namespace levelgen {

namespace {
constexpr double kPi = 3.14159265358979323846;
double yawFrom(const Json& road) { return yawBetween(groundPoint(road[0]), groundPoint(road[1])); }
// Names count from one: index 0 gives "Road_getaway_1". The roads must lie under "GetawayRoads"
// with these names for the cars' paths to hold.
std::string roadName(int index) { return "Road_getaway_" + std::to_string(index + 1); }
}  // namespace

// The size is given in full on the collider because the object has no scale of its own.
Json GetawayPlacer::sightBox(const std::string& name, const Json& at, const Json& size) {
    Json o = object(name, at);
    Json box = boxCollider(size);
    box["isTrigger"] = true;
    addComponent(o, box);
    return o;
}

void GetawayPlacer::place(Json& enemy) const {
    int i = 0;
    for (auto& g : recipe_.value("getaway", Json::array())) {
        const Json& road = g["road"];
        // The first two points give the car its place and heading, so a shorter road stops the
        // build here.
        if (road.size() < 2) throw std::runtime_error("a getaway road needs two points or more");
        Json helper = {{"_way", "Level_objects/GetawayRoads/" + roadName(i)},
                       {"speed", g.value("speed", 5.0)},
                       {"waitStart", g.value("waitStart", 2.0)}};
        // Without "hits" the field is left out of the overrides altogether.
        if (g.contains("hits")) helper["shotCountToExplosiv"] = g["hits"];
        // Overrides are keyed by object path inside the prefab: "." for the car itself, longer
        // paths for the riders.
        Json set = {{".", {{"CarBanditHelper", helper}}}};
        // Rider overrides go on the riders inside the prefab (their seats are fixed there).
        for (auto [seat, child] : {std::pair{"driver", "BanditCont/driver/Bandit_driver"},
                                   std::pair{"passenger", "BanditCont/passanger/Bandit_passanger"}})
            if (g.contains(seat) && g[seat].contains("fields")) set[child] = {{"BanditBase", g[seat]["fields"]}};
        Json car = {{"prefab", g.value("prefab", "prefab/Cars/Car_bandit")},
                    {"name", g.value("name", "Car_bandit_" + std::to_string(i + 1))},
                    {"position", groundPoint(road[0])},
                    {"rotation", vec3(0, yawFrom(road), 0)},
                    {"set", set}};
        addChild(enemy, car);
        ++i;
    }
}

// Positions in the recipe are level coordinates, so the container and each road stay at the
// origin.
Json GetawayPlacer::roads() const {
    Json roads = object("GetawayRoads", vec3(0, 0, 0));
    int i = 0;
    for (auto& g : recipe_.value("getaway", Json::array())) {
        Json anchors = Json::array();
        for (auto& p : g["road"]) anchors.push_back(groundPoint(p));
        Json road = object(roadName(i++), vec3(0, 0, 0));
        addComponent(road, {{"type", "BezierPathComponent"}, {"anchors", anchors}, {"closed", false}});
        addChild(roads, road);
    }
    return roads;
}

Json GetawayPlacer::heroSight() const {
    // The sniper rig keeps its hero half a step right of and behind the firing position.
    const Json& level = recipe_.at("level");
    const Json& p = level.at("firingPosition");
    const double yaw = level.value("yaw", 0.0) * kPi / 180.0;
    const double dx = 0.45, dz = -0.9;
    // Turns the local offset (0.45 right, 0.9 back) by the level's yaw. At yaw 0 it adds 0.45 to x
    // and -0.9 to z; at yaw 90, facing +X, it adds -0.9 to x and -0.45 to z.
    const double x = p[0].get<double>() + dx * std::cos(yaw) + dz * std::sin(yaw);
    const double z = p[2].get<double>() - dx * std::sin(yaw) + dz * std::cos(yaw);
    Json sight = object("HeroSight", vec3(0, 0, 0));
    // Centred 1.0 above the firing position and 2.6 high, the box spans from 0.3 below that point
    // to 2.3 above it.
    addChild(sight, sightBox("rule_1", vec3(x, p[1].get<double>() + 1.0, z), vec3(2.6, 2.6, 2.6)));
    return sight;
}

}  // namespace levelgen
