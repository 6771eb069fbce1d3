#pragma once
// A character that walks the navigation mesh to a destination: it plans a
// path, steers along its corners with the given speed and acceleration,
// slows to stop within stoppingDistance, and turns to face where it goes.
// A disabled agent leaves its object alone. Moving the object by hand is
// taken as the agent's new position.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class NavMeshData;
struct AgentState;

class NavMeshAgent : public Component {
public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    float speed = 3.5f;
    float angularSpeed = 120.0f;  // degrees per second
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    bool autoBraking = true;
    float radius = 0.5f;
    float height = 2.0f;
    float baseOffset = 0.0f;  // the object stands this high above the mesh
    bool isStopped = false;   // keeps the path but brakes to a halt
    bool updatePosition = true;
    bool updateRotation = true;
    bool updateUpAxis = true;  // kept for content; the agent only ever turns about the vertical

    // Plans a path to the nearest point of the mesh to `target`; false (and a
    // log line) when the agent is not on the mesh or nothing is reachable.
    bool setDestination(const Vec3& target);
    Vec3 destination() const;
    void resetPath();
    bool hasPath() const;
    // Paths are planned at once, so never pending.
    bool pathPending() const { return false; }
    // Along the path's corners; 0 without a path.
    float remainingDistance() const;
    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    bool isOnNavMesh() const;
    // Puts the agent on the mesh point nearest `position` without walking.
    bool warp(const Vec3& position);
    // The next corner it heads for (its position without a path).
    Vec3 steeringTarget() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Internal: one frame of movement, from the navigation system.
    void step(float dt, NavMeshData& nav);
    // Internal: the mesh was rebuilt; find our place on the new one.
    void meshChanged(NavMeshData* nav);

private:
    bool place(const Vec3& position, NavMeshData& nav, float searchUp);
    bool plan(NavMeshData& nav);
    void refreshCorners(NavMeshData& nav);
    void writeTransform(float dt);
    std::unique_ptr<AgentState> state_;
};

}  // namespace eng
