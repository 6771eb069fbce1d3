#pragma once
// Moves a character towards a destination at a set speed, turning it to face
// where it goes: the navigation agent the actors steer. It walks straight
// lines between the path points the level designer placed, which is all the
// actors ask of navigation; the interface is the usual agent's (stopped,
// speed, stopping distance, destination, velocity, remaining distance, warp)
// so a mesh-based agent can take its place without touching the actors.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class ActorAgent : public eng::Component {
public:
    float speed = 3.5f;
    float angularSpeed = 720;  // degrees per second
    float stoppingDistance = 0;
    bool isStopped = false;
    // Off while a hit flinch tilts the body; the agent then leaves its rotation alone.
    bool updateUpAxis = true;

    void setDestination(const eng::Vec3& point);
    const eng::Vec3& destination() const { return _destination; }
    bool hasPath() const { return _hasPath; }
    eng::Vec3 velocity() const { return _velocity; }
    void setVelocity(const eng::Vec3& v) { _velocity = v; }
    float remainingDistance() const;
    // An enabled agent stands on the walkable ground.
    bool isOnNavMesh() const { return isActiveAndEnabled(); }
    void warp(const eng::Vec3& position);

    void update() override;
    void onDisable() override { _velocity = eng::Vec3(0); }

private:
    eng::Vec3 _destination{0};
    eng::Vec3 _velocity{0};
    bool _hasPath = false;
};
