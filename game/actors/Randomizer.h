#pragma once
// Even chance of the second set of clothes in the body's texture atlas. The
// body is drawn in parts (one skinned part per bone it covers), and every
// part takes the same set.
#include "engine/core/Component.h"

class Randomizer : public eng::Component {
public:
    void awake() override;
};
