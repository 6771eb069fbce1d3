#pragma once
// Sits on the parent of a list of path points (its children, in order) and
// says whether a walker or a car starts the path over at its end.
#include "engine/core/Component.h"
#include "game/actors/PathLoop.h"

class WayPointManager : public eng::Component, public PathLoop {
public:
    bool loop = false;

    bool loops() const override { return loop; }
};
