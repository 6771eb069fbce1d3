#pragma once
// Even chance of the second set of clothes in the body's texture atlas.
#include "engine/core/Component.h"

class Randomizer : public eng::Component {
public:
    void awake() override;
};
