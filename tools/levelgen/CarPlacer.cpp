/*
 * Turns a recipe's parked cars and traffic into prefab instances under one "Cars" object. build()
 * adds the parked cars first, then calls traffic(), which for each entry adds a path object and a
 * car that refers to it by its full scene path. Those paths begin with "Level_objects/Cars/", so
 * the root must keep its name and hang under "Level_objects". The recipe is held by reference and
 * must outlive the placer.
 */
#include "CarPlacer.h"

#include <cmath>
#include <string>

namespace levelgen {

namespace {
// Two numbers are x and z, so [12, -5] becomes (12, 0, -5); a height is read only when there are
// three.
Json ground(const Json& p) {
    // [x, z] or [x, y, z]
    if (p.size() > 2) return vec3(p[0].get<double>(), p[1].get<double>(), p[2].get<double>());
    return vec3(p[0].get<double>(), 0, p[1].get<double>());
}
// Facing from the first point towards the second, so a waiting car already looks down its road.
Json facing(const Json& points) {
    // A single point gives no direction, so the car keeps a zero rotation.
    if (points.size() < 2) return vec3(0, 0, 0);
    const Json a = ground(points[0]), b = ground(points[1]);
    const double dx = b[0].get<double>() - a[0].get<double>(), dz = b[2].get<double>() - a[2].get<double>();
    // dx comes first because yaw is measured from +z: a road from [0, 0] to [10, 0] gives 90
    // degrees, one to [0, 10] gives 0. Height differences are ignored.
    return vec3(0, std::atan2(dx, dz) * 180.0 / 3.14159265358979323846, 0);
}
}  // namespace

Json CarPlacer::build() const {
    Json cars = object("Cars", vec3(0, 0, 0));
    int i = 0;
    for (auto& c : recipe_.value("parkedCars", Json::array())) addChild(cars, parked(c, i++));
    // Counting restarts, so both kinds of car are numbered from 1 in their names.
    i = 0;
    for (auto& t : recipe_.value("traffic", Json::array())) traffic(cars, t, i++);
    // "children" appears only once something was added; a recipe without cars yields a JSON null,
    // which the caller must check for.
    if (!cars.contains("children")) return nullptr;
    return cars;
}

Json CarPlacer::parked(const Json& c, int index) const {
    Json o = {{"prefab", c.value("prefab", "prefab/Cars/Car_parked")},
              {"name", c.value("name", "ParkedCar_" + std::to_string(index + 1))},
              {"position", ground(c["at"])},
              {"rotation", vec3(0, c.value("yaw", 0.0), 0)}};
    // Written only when the recipe asks for it, so the prefab's own count holds otherwise.
    if (c.contains("hits")) o["set"] = {{".", {{"CarIdle", {{"shotCountToExplosiv", c["hits"]}}}}}};
    return o;
}

void CarPlacer::traffic(Json& cars, const Json& t, int index) const {
    const std::string kind = t.value("kind", "bezier");
    const std::string n = std::to_string(index + 1);
    // Any kind other than "tween" takes the Bezier branch below and its default speed of 6.
    Json fields = {{"speed", t.value("speed", kind == "tween" ? 4.0 : 6.0)}};
    if (t.contains("waitStart")) fields["waitStart"] = t["waitStart"];
    Json car;
    if (kind == "tween") {
        // The route's points, in order, under a path manager that says whether it loops.
        Json route = object("Route_" + n, vec3(0, 0, 0));
        addComponent(route, {{"type", "WayPointManager"}, {"loop", t.value("loop", true)}});
        int k = 0;
        for (auto& p : t["points"]) addChild(route, object("p" + std::to_string(k++), ground(p)));
        addChild(cars, route);
        // Must match the name given to the route above, as the car finds its path by this string
        // alone.
        fields["wayPoints"] = "Level_objects/Cars/Route_" + n;
        // Always written, false by default, while the Bezier branch writes it only when the recipe
        // has it.
        fields["teleportToStart"] = t.value("teleportToStart", false);
        car = {{"prefab", "prefab/Cars/Car_city_tween"}, {"name", "Car_city_tween_" + n},
               {"position", ground(t["points"][0])}, {"rotation", facing(t["points"])}, {"set", {{".", {{"CarForCity", fields}}}}}};
    } else {
        Json road = object("Road_" + n, vec3(0, 0, 0));
        // Unlike tween points, which become child objects, the anchors are stored as data inside
        // the path component.
        Json anchors = Json::array();
        for (auto& p : t["road"]) anchors.push_back(ground(p));
        addComponent(road, {{"type", "BezierPathComponent"}, {"anchors", anchors}, {"closed", t.value("closed", true)}});
        addChild(cars, road);
        fields["_way"] = "Level_objects/Cars/Road_" + n;
        if (t.contains("teleportToStart")) fields["teleportToStart"] = t["teleportToStart"];
        // The bullet knows a Bezier car by "city_bezier" in its name.
        car = {{"prefab", "prefab/Cars/Car_city_bezier"}, {"name", "Car_city_bezier_" + n},
               {"position", ground(t["road"][0])}, {"rotation", facing(t["road"])}, {"set", {{".", {{"CarCityBezier", fields}}}}}};
    }
    addChild(cars, car);
}

}  // namespace levelgen
