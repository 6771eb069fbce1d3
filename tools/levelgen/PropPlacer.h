#pragma once
// The props a player can shoot to hurt bandits, from a recipe's "hazards"
// list: explosive and decorative barrels, hanging-load traps, fuel spills,
// safe areas and bottles, each a prefab instance. And the glass in
// buildings: panes over windows and shop fronts.
#include <string>
#include <vector>

#include "JsonOut.h"

namespace levelgen {

class PropPlacer {
public:
    // One root "Props" holding every hazard of the recipe.
    static Json hazards(const Json& list);
    static Json hazard(const Json& h, int index);

    // A pane in a window at a building's local position (w × h, facing -z).
    static Json windowPane(const std::string& name, const Json& at, double width, double height);
    // The glass of a ground floor shop front, either side of the door when there is one.
    static std::vector<Json> shopFront(double buildingWidth, double frontZ, bool door);
};

}  // namespace levelgen
