#pragma once
// Cars of a level from its recipe: parked cars that can be shot to pieces
// ("parkedCars": at, yaw) and traffic ("traffic": a Bezier road the car
// drives, or a tween route of points, with speed and waits). All of them go
// under one "Cars" object of the level, with their roads.
#include "JsonOut.h"

namespace levelgen {

class CarPlacer {
public:
    explicit CarPlacer(const Json& recipe) : recipe_(recipe) {}
    // Empty when the recipe has no cars.
    Json build() const;

private:
    Json parked(const Json& c, int index) const;
    void traffic(Json& cars, const Json& t, int index) const;
    const Json& recipe_;
};

}  // namespace levelgen
