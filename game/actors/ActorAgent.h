#pragma once
// Moves a character towards a destination at a set speed, turning it to face
// where it goes: the navigation agent the actors steer. On a baked navigation
// mesh it walks the mesh through an eng::NavMeshAgent on the same object, so
// it goes round buildings, walls and cars; off the mesh (small scenes without
// one, or a point the mesh cannot reach) it walks a straight line. Both ways
// start and stop at once at full speed, as the actors' timing expects, and
// the fields below mean the same in both.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class NavMeshAgent;
}

class ActorAgent : public eng::Component {
public:
    float speed = 3.5f;
    float angularSpeed = 720;  // degrees per second
    float stoppingDistance = 0;
    bool isStopped = false;
    // Off while a hit flinch tilts the body; the agent then leaves its rotation alone.
    bool updateUpAxis = true;

    void setDestination(const eng::Vec3& point);
    // Where it is heading: on the mesh, the reachable point nearest the one asked for.
    const eng::Vec3& destination() const { return _destination; }
    bool hasPath() const { return _hasPath; }
    eng::Vec3 velocity() const;
    void setVelocity(const eng::Vec3& v);
    // Stops where it stands: stopped, no velocity left.
    void halt() {
        isStopped = true;
        setVelocity(eng::Vec3(0));
    }
    // Along the way it walks: the mesh path's corners, or the straight line.
    float remainingDistance() const;
    // An enabled agent stands on the walkable ground.
    bool isOnNavMesh() const { return isActiveAndEnabled(); }
    // Puts the character at `position` (on the mesh, the nearest mesh point)
    // without walking; a destination it had is kept.
    void warp(const eng::Vec3& position);
    // True while the current destination is walked over the navigation mesh.
    bool walksNavMesh() const;

    void awake() override;
    void onEnable() override;
    void update() override;
    void onDisable() override;

private:
    eng::NavMeshAgent* meshAgent() const;
    void copySettingsTo(eng::NavMeshAgent& nav);
    bool planOnMesh();
    void walkStraight();

    eng::Ref<eng::NavMeshAgent> _nav;
    eng::Vec3 _requested{0};
    eng::Vec3 _destination{0};
    eng::Vec3 _velocity{0};
    bool _hasPath = false;
    bool _meshPath = false;    // the current destination is planned on the mesh
    bool _planFailed = false;  // the mesh has no way there; walk straight until a new destination
};
