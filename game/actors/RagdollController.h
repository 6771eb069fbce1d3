#pragma once
// The ragdoll of a character: every rigid body under it is kinematic (the
// animation drives the bones) until death hands the bones to physics.
#include "engine/core/Component.h"

class RagdollController : public eng::Component {
public:
    void EnablePhysics();
    void DisablePhysics();
    void clearVelocity();

    void start() override;
};
