#pragma once
// A trigger volume on a car: a bandit riding in it stops shooting while his
// gun is inside the volume and starts again when it leaves.
#include "engine/core/Component.h"

class StopShoot : public eng::Component {
public:
    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;
};
