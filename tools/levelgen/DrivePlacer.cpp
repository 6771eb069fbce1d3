/*
 * Turns an ordinary level frame into one that rides in a car on a closed road. The hero's road and
 * car are made first, then the riding objects are moved from the frame into the car, and then each
 * chase car gets a road of its own with the same points in a rotated order. Cars find their roads
 * by path string, so the names of the road objects and the paths written into the cars must change
 * together. The recipe is held by reference and must outlive the placer.
 */
#include "DrivePlacer.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "GetawayPlacer.h"

namespace levelgen {

namespace {
double yawAlong(const Json& anchors) { return yawBetween(anchors[0], anchors[1]); }
// The object sits at the origin, so the anchors can be used as level coordinates unchanged.
Json road(const std::string& name, const Json& anchors) {
    Json o = object(name, vec3(0, 0, 0));
    addComponent(o, {{"type", "BezierPathComponent"}, {"anchors", anchors}, {"closed", true}});
    return o;
}
}  // namespace

// Lists the ring's points as anchors, beginning at startAt and wrapping round. The first anchor is
// also where the car stands, so turning the list moves the start without changing the order of
// travel.
Json DrivePlacer::ring(int startAt) const {
    const Json& points = recipe_["drive"].at("ring");
    if (points.size() < 3) throw std::runtime_error("drive.ring needs three points or more");
    Json anchors = Json::array();
    const int n = int(points.size());
    // The remainder of a negative number is negative in C++, hence the added n and second
    // remainder: with five points and startAt -1, the first index is (-1 + 5) % 5 = 4.
    for (int k = 0; k < n; ++k) anchors.push_back(groundPoint(points[((startAt + k) % n + n) % n]));
    return anchors;
}

// Check any() first: reading a missing key through a const Json is not checked.
void DrivePlacer::place(std::vector<Json>& frame, Json& enemy, Json& level) const {
    const Json& drive = recipe_["drive"];
    const Json& hero = drive.value("heroCar", Json::object());
    const std::string heroPrefab = recipe_.at("level").at("hero").get<std::string>();

    Json roads = object("DriveRoads", vec3(0, 0, 0));
    const Json heroRing = ring(0);
    addChild(roads, road("Road_hero", heroRing));

    Json car = {{"prefab", "prefab/Cars/Car_hero"},
                {"name", "Car_hero"},
                {"position", heroRing[0]},
                {"rotation", vec3(0, yawAlong(heroRing), 0)},
                {"set", {{".", {{"CarForCity_v2", {{"_way", "Level_objects/DriveRoads/Road_hero"},
                                                  {"speed", hero.value("speed", 6.0)},
                                                  {"waitStart", hero.value("waitStart", 1.0)},
                                                  {"swichColor", false}}}}}}}};
    // The controller, the gun rig and the targets of missed shots ride along.
    std::vector<Json> kept;
    for (Json& o : frame) {
        // These objects keep their positions when they become children, so the numbers now count
        // from the car instead of the level's origin.
        const bool rides = o.value("name", "") == "GameControll" || o.value("name", "") == "wallCollider" ||
                           o.value("prefab", "") == heroPrefab;
        if (rides) addChild(car, std::move(o));
        else kept.push_back(std::move(o));
    }
    // The seat is in the car's local frame, like the rig's position. A seat at y = 1 puts the
    // box's centre at 2.5 and its span from 1.7 to 3.3.
    const Json& seat = recipe_["level"].at("firingPosition");
    // The riders' sight box round the hero's head and shoulders.
    addChild(car, GetawayPlacer::sightBox("rule_1", vec3(seat[0].get<double>(), seat[1].get<double>() + 1.5, seat[2].get<double>()),
                                          vec3(2.2, 1.6, 2.2)));
    // The car is copied here, so whatever should ride in it has to be added before this line.
    kept.push_back(car);
    frame = std::move(kept);

    int i = 0;
    for (auto& c : drive.value("chase", Json::array())) {
        const std::string n = std::to_string(i + 1);
        const Json anchors = ring(c.value("startAt", 1));
        addChild(roads, road("Road_chase_" + n, anchors));
        // Speed and wait fall back from the chase entry to the hero's car and then to the same
        // literals the hero uses, so an unset chaser keeps his pace.
        Json fields = {{"_way", "Level_objects/DriveRoads/Road_chase_" + n},
                       {"speed", c.value("speed", hero.value("speed", 6.0))},
                       {"waitStart", c.value("waitStart", hero.value("waitStart", 1.0))},
                       {"distToHeroCar", c.value("distToHeroCar", 25.0)},
                       {"teleportToStart", false}};
        // The bullet and the crash-mesh switcher know a chase car by "race" in its name.
        Json chase = {{"prefab", c.value("prefab", "prefab/Cars/Car_race")},
                      {"name", c.value("name", "Car_race_" + n)},
                      {"position", anchors[0]},
                      {"rotation", vec3(0, yawAlong(anchors), 0)},
                      {"set", {{".", {{"CarForCity_v2", fields}}}}}};
        if (c.contains("wheelHits")) chase["set"]["."]["CarMeshSwisher"] = {{"shotCountToWheel", c["wheelHits"]}};
        addChild(enemy, chase);
        ++i;
    }
    // addChild takes its child by value, so the roads join the level only once the last chase road
    // is in; roads added later would be lost.
    addChild(level, roads);
}

}  // namespace levelgen
