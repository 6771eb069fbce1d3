#pragma once
// Getaway cars of a level from its recipe ("getaway": road, speed, waitStart,
// hits, and the riders' prefabs and fields): each car waits among the enemies
// for the alarm with a driver and a passenger aboard, then drives its own
// open Bezier road (under "GetawayRoads"). The riders shoot only when the
// first thing on their line to the hero is one of the hero's sight boxes
// ("rule_1"), which is placed round the hero's spot at the firing position.
#include "JsonOut.h"

namespace levelgen {

class GetawayPlacer {
public:
    explicit GetawayPlacer(const Json& recipe) : recipe_(recipe) {}
    bool any() const { return recipe_.contains("getaway") && !recipe_["getaway"].empty(); }
    // The cars, for the enemy container.
    void place(Json& enemy) const;
    // Their roads, for "Level_objects".
    Json roads() const;
    // The riders' sight box round the hero, a scene root.
    Json heroSight() const;

    // A trigger box named as a rider's sight target: bullets and the bot's
    // look pass it ("rule" in a name is never shot).
    static Json sightBox(const std::string& name, const Json& at, const Json& size);

private:
    const Json& recipe_;
};

}  // namespace levelgen
