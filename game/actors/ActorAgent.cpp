/*
 * Walks an actor to its destination, over the navigation mesh when a plan exists there and in a
 * straight line otherwise. setDestination() stores the request and plans at once; update() copies
 * the settings to the mesh agent, plans again when its path was lost and falls back to
 * walkStraight(). _meshPath says which way is in use, and _planFailed holds off another attempt
 * until a new destination, a warp on the mesh or enabling clears it.
 */
#include "game/actors/ActorAgent.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"

ENG_COMPONENT(ActorAgent) {
    t.field("speed", &ActorAgent::speed);
    t.field("angularSpeed", &ActorAgent::angularSpeed);
    t.field("stoppingDistance", &ActorAgent::stoppingDistance);
}

namespace {
// The actors start and stop at full speed; the mesh agent gets there within a frame.
constexpr float kInstantAcceleration = 1.0e4f;

std::string describe(const eng::Vec3& p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
    return buf;
}
}  // namespace

void ActorAgent::awake() {
    eng::NavMeshAgent* nav = getComponent<eng::NavMeshAgent>();
    if (!nav) nav = gameObject().addComponent<eng::NavMeshAgent>();
    _nav = nav;
    copySettingsTo(*nav);
    nav->setEnabled(enabled());
}

// Null also while the mesh agent is disabled or off the mesh, which sends each caller to its
// fallback.
eng::NavMeshAgent* ActorAgent::meshAgent() const {
    eng::NavMeshAgent* nav = _nav.get();
    return nav && nav->isActiveAndEnabled() && nav->isOnNavMesh() ? nav : nullptr;
}

bool ActorAgent::walksNavMesh() const { return _hasPath && _meshPath && meshAgent(); }

// Runs before planning and on each update on the mesh, so these fields overwrite whatever was set
// on the mesh agent itself.
void ActorAgent::copySettingsTo(eng::NavMeshAgent& nav) {
    nav.speed = std::max(speed, 0.0f);
    nav.angularSpeed = angularSpeed;
    nav.stoppingDistance = stoppingDistance;
    nav.acceleration = kInstantAcceleration;
    nav.autoBraking = false;
    nav.updateRotation = updateUpAxis;
    // The baked mesh lies a cell above the ground it was baked from; keep the feet on the ground.
    nav.baseOffset = -eng::NavMesh::buildSettings().cellHeight;
    // Stopped or frozen (speed 0) it stands still at once, not after braking.
    nav.isStopped = isStopped || speed <= 0;
    if (nav.isStopped) nav.setVelocity(eng::Vec3(0));
}

void ActorAgent::setDestination(const eng::Vec3& point) {
    _requested = point;
    _destination = point;
    // Stays set after arrival; remainingDistance() tells whether it got there.
    _hasPath = true;
    _meshPath = false;
    _planFailed = false;
    planOnMesh();
}

bool ActorAgent::planOnMesh() {
    eng::NavMeshAgent* nav = meshAgent();
    // This doesn't count as a failed plan, so update() tries once the mesh agent is usable.
    if (!nav) return false;
    copySettingsTo(*nav);
    if (nav->setDestination(_requested)) {
        _meshPath = true;
        // baseOffset is negative, so this lowers the mesh point to the ground: with a cell height
        // of 0.2, a point at height 1.2 gives 1.0.
        _destination = nav->destination() + eng::Vec3(0, nav->baseOffset, 0);
        return true;
    }
    _meshPath = false;
    // Keeps update() from planning and logging the same failure each frame.
    _planFailed = true;
    _destination = _requested;
    eng::Debug::log("ActorAgent on '" + gameObject().name() + "': no way over the navigation mesh to " +
                    describe(_requested) + ", walking straight");
    return false;
}

eng::Vec3 ActorAgent::velocity() const {
    if (walksNavMesh()) return meshAgent()->velocity();
    return _velocity;
}

void ActorAgent::setVelocity(const eng::Vec3& v) {
    _velocity = v;
    if (eng::NavMeshAgent* nav = _nav.get()) nav->setVelocity(v);
}

float ActorAgent::remainingDistance() const {
    if (!_hasPath) return 0.0f;
    if (walksNavMesh()) return meshAgent()->remainingDistance();
    return glm::length(_destination - transform().position());
}

void ActorAgent::warp(const eng::Vec3& position) {
    _velocity = eng::Vec3(0);
    eng::NavMeshAgent* nav = meshAgent();
    // Without a usable mesh agent, or when its warp fails, the transform is set directly.
    if (!nav || !nav->warp(position)) transform().setPosition(position);
    if (_hasPath && nav) {
        _meshPath = false;
        _planFailed = false;
        planOnMesh();
    }
}

void ActorAgent::onEnable() {
    if (eng::NavMeshAgent* nav = _nav.get()) nav->setEnabled(true);
    // The mesh agent forgets its path while disabled; plan again on the next frame.
    _meshPath = false;
    _planFailed = false;
}

void ActorAgent::onDisable() {
    _velocity = eng::Vec3(0);
    if (eng::NavMeshAgent* nav = _nav.get()) nav->setEnabled(false);
}

void ActorAgent::update() {
    eng::NavMeshAgent* nav = meshAgent();
    if (nav) {
        copySettingsTo(*nav);
        // A rebuilt mesh drops the mesh agent's path.
        if (_hasPath && _meshPath && !nav->hasPath()) _meshPath = false;
        if (_hasPath && !_meshPath && !_planFailed) planOnMesh();
        // The navigation system moves it after this frame's updates.
        if (_meshPath) return;
    } else {
        // Lets update() plan again when the mesh agent comes back.
        _meshPath = false;
    }
    walkStraight();
}

void ActorAgent::walkStraight() {
    if (!_hasPath || isStopped || speed <= 0) {
        _velocity = eng::Vec3(0);
        return;
    }
    eng::Transform& t = transform();
    eng::Vec3 to = _destination - t.position();
    float distance = glm::length(to);
    // The 0.001 floor keeps the division below from a zero distance.
    if (distance <= std::max(stoppingDistance, 0.001f)) {
        _velocity = eng::Vec3(0);
        return;
    }
    eng::Vec3 dir = to / distance;
    // Capped so it can't overshoot: at speed 3.5 and a frame of 0.02 s a step is 0.07, but with
    // 0.05 left it is 0.05.
    float step = std::min(distance, speed * eng::Time::deltaTime());
    t.setPosition(t.position() + dir * step);
    _velocity = dir * speed;

    // Only the heading turns the body, so slopes don't tilt it; a nearly vertical move has no
    // heading and would normalise a vector close to zero.
    eng::Vec3 flat(dir.x, 0, dir.z);
    if (updateUpAxis && glm::length(flat) > 1e-4f) {
        eng::Quat want = eng::math::lookRotation(glm::normalize(flat));
        t.setRotation(eng::math::rotateTowards(t.rotation(), want, angularSpeed * eng::Time::deltaTime()));
    }
}
