/*
 * Gives NavMeshAgent a full set of methods that link and answer but never move the object. The
 * agent still joins the navigation system when enabled and leaves it when disabled or destroyed,
 * while step() and the planning methods do nothing. The destination and velocity it holds are only
 * stored and read back.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavigationSystem.h"

// Without Detour an agent is never on a mesh: it keeps its fields for the
// content, refuses destinations (with the same log line as off the mesh)
// and leaves its object where it stands.

namespace eng {

struct AgentState {
    Vec3 destination{0};
    Vec3 velocity{0};
};

NavMeshAgent::NavMeshAgent() : state_(std::make_unique<AgentState>()) {}

// current() can be null, so it is tested first. One agent can reach remove() several times: from
// onDisable(), from onDestroy() and here.
NavMeshAgent::~NavMeshAgent() {
    if (NavigationSystem* s = NavigationSystem::current()) s->remove(*this);
}

void NavMeshAgent::onEnable() {
    if (NavigationSystem* s = NavigationSystem::current()) s->add(*this);
}

void NavMeshAgent::onDisable() {
    if (NavigationSystem* s = NavigationSystem::current()) s->remove(*this);
    state_->velocity = Vec3(0);
}

void NavMeshAgent::onDestroy() { onDisable(); }
void NavMeshAgent::meshChanged(NavMeshData*) {}
bool NavMeshAgent::place(const Vec3&, NavMeshData&, float) { return false; }
bool NavMeshAgent::plan(NavMeshData&) { return false; }
void NavMeshAgent::refreshCorners(NavMeshData&) {}
void NavMeshAgent::writeTransform(float) {}
void NavMeshAgent::step(float, NavMeshData&) {}

bool NavMeshAgent::setDestination(const Vec3& target) {
    // The target is kept though the call fails, so destination() returns it while hasPath() stays
    // false.
    state_->destination = target;
    Debug::log("NavMeshAgent on '" + gameObject().name() + "': setDestination needs an active agent on a navigation mesh");
    return false;
}

void NavMeshAgent::resetPath() {}
Vec3 NavMeshAgent::destination() const { return state_->destination; }
bool NavMeshAgent::hasPath() const { return false; }
float NavMeshAgent::remainingDistance() const { return 0.0f; }
Vec3 NavMeshAgent::velocity() const { return state_->velocity; }
void NavMeshAgent::setVelocity(const Vec3& v) { state_->velocity = v; }
bool NavMeshAgent::isOnNavMesh() const { return false; }
bool NavMeshAgent::warp(const Vec3&) { return false; }
// With the object at y = 3 and a baseOffset of 1 this gives y = 2.
Vec3 NavMeshAgent::steeringTarget() const { return transform().position() - Vec3(0, baseOffset, 0); }

}  // namespace eng
