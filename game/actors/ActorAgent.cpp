#include "game/actors/ActorAgent.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

ENG_COMPONENT(ActorAgent) {
    t.field("speed", &ActorAgent::speed);
    t.field("angularSpeed", &ActorAgent::angularSpeed);
    t.field("stoppingDistance", &ActorAgent::stoppingDistance);
}

void ActorAgent::setDestination(const eng::Vec3& point) {
    _destination = point;
    _hasPath = true;
}

float ActorAgent::remainingDistance() const {
    return _hasPath ? glm::length(_destination - transform().position()) : 0.0f;
}

void ActorAgent::warp(const eng::Vec3& position) {
    transform().setPosition(position);
    _velocity = eng::Vec3(0);
}

void ActorAgent::update() {
    if (!_hasPath || isStopped || speed <= 0) {
        _velocity = eng::Vec3(0);
        return;
    }
    eng::Transform& t = transform();
    eng::Vec3 to = _destination - t.position();
    float distance = glm::length(to);
    if (distance <= std::max(stoppingDistance, 0.001f)) {
        _velocity = eng::Vec3(0);
        return;
    }
    eng::Vec3 dir = to / distance;
    float step = std::min(distance, speed * eng::Time::deltaTime());
    t.setPosition(t.position() + dir * step);
    _velocity = dir * speed;

    eng::Vec3 flat(dir.x, 0, dir.z);
    if (updateUpAxis && glm::length(flat) > 1e-4f) {
        eng::Quat want = eng::math::lookRotation(glm::normalize(flat));
        t.setRotation(eng::math::rotateTowards(t.rotation(), want, angularSpeed * eng::Time::deltaTime()));
    }
}
