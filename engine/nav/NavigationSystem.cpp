/*
 * Bakes one navigation mesh from the scene's surface sources and moves the registered agents over
 * it. A scene load runs rebuild(), which sorts the sources' triangles into walkable and blocking,
 * drops the old mesh and hands the new one to the agents. update() then steps the active agents on
 * it, and does nothing while there is no mesh. Agents hear null through meshChanged before the
 * mesh they were given is freed.
 */
#include "engine/nav/NavigationSystem.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshSurfaceSource.h"

namespace eng {

ENG_REGISTER_SYSTEM(NavigationSystem);

namespace {
NavigationSystem* gCurrent = nullptr;
}

NavigationSystem::NavigationSystem() { gCurrent = this; }

NavigationSystem::~NavigationSystem() {
    for (NavMeshAgent* a : agents_) a->meshChanged(nullptr);
    // Cleared only if still ours: a system constructed later has already put itself here.
    if (gCurrent == this) gCurrent = nullptr;
}

NavigationSystem* NavigationSystem::current() { return gCurrent; }

void NavigationSystem::sceneLoaded(int) { rebuild(); }

void NavigationSystem::reset() {
    for (NavMeshAgent* a : agents_) a->meshChanged(nullptr);
    data_.reset();
}

bool NavigationSystem::rebuild() {
    std::vector<Vec3> walkable, blocking;
    for (NavMeshSurfaceSource* s : findObjectsOfType<NavMeshSurfaceSource>())
        s->collectTriangles(s->walkable ? walkable : blocking);
    // Comes before the reset so that no agent is left holding a freed mesh. After an early return
    // or a failed bake, null is what they keep.
    for (NavMeshAgent* a : agents_) a->meshChanged(nullptr);
    data_.reset();
    if (walkable.empty()) return false;  // a scene without walkable ground needs no mesh
    std::string error;
    data_ = NavMeshBuilder::bake(walkable, blocking, settings, error);
    if (!data_) {
        Debug::log("NavMesh: bake failed: " + error);
        return false;
    }
    for (NavMeshAgent* a : agents_) a->meshChanged(data_.get());
    return true;
}

void NavigationSystem::add(NavMeshAgent& a) {
    // A second add is ignored, or the agent would step twice a frame.
    if (std::find(agents_.begin(), agents_.end(), &a) == agents_.end()) agents_.push_back(&a);
}

void NavigationSystem::remove(NavMeshAgent& a) { std::erase(agents_, &a); }

void NavigationSystem::update(float dt) {
    if (!data_ || dt <= 0) return;
    // An agent's step may disable or destroy others; walk a copy (its room kept).
    stepping_.assign(agents_.begin(), agents_.end());
    // Both checks wait until the agent's turn, because an earlier step in this same walk may have
    // changed the answer.
    for (auto& r : stepping_)
        if (NavMeshAgent* a = r.get())
            if (a->isActiveAndEnabled()) a->step(dt, *data_);
    stepping_.clear();
}

}  // namespace eng
