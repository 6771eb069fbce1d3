#pragma once
// The police group of a level ("police": at, yaw, and per-officer bandit
// fields). The level controller trims it by the wanted level at start, so
// the group is authored whole: the car with its seats and three officers.
#include "JsonOut.h"

namespace levelgen {

class PolicePlacer {
public:
    // The "cops_helper" object for the level's "enemy" container; null when
    // the recipe has no police.
    static Json build(const Json& recipe);
};

}  // namespace levelgen
