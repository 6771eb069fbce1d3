#pragma once
// A drive level from its recipe's "drive" object: the hero rides his car
// ("Car_hero") round a closed Bezier ring and shoots from it in first
// person, so the level controller, the gun rig and the "wallCollider" ride
// in the car (the recipe's firingPosition is the hero's spot in the car).
// Chase cars with two riders each ("chase") start further round the same
// ring (`startAt` anchors on; negative: behind him) and follow him at their
// distance (the hero faces back: the recipe's level yaw 180); they wait
// among the enemies. The riders shoot only at the hero's sight box "rule_1",
// which rides with him.
#include <vector>

#include "JsonOut.h"

namespace levelgen {

class DrivePlacer {
public:
    explicit DrivePlacer(const Json& recipe) : recipe_(recipe) {}
    bool any() const { return recipe_.contains("drive"); }
    // Moves the riding parts of the level frame into the hero's car, which
    // joins the frame; adds the chase cars to the enemy container and the
    // roads to the level objects.
    void place(std::vector<Json>& frame, Json& enemy, Json& level) const;

private:
    Json ring(int startAt) const;
    const Json& recipe_;
};

}  // namespace levelgen
