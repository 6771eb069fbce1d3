#pragma once
// The visible trail of an enemy shot (BulletTrailEffect implements it on the
// trail prefab): bandits, snipers, the congressman and bandit cars fire it.
#include "engine/core/Math.h"

namespace eng {
class GameObject;
}

class SessionShotTrail {
public:
    virtual ~SessionShotTrail() = default;

    // Toward a target object (a hit point on a wall).
    virtual void setVector(eng::GameObject* target) = 0;
    // Toward a point.
    virtual void setVector(const eng::Vec3& target) = 0;
};
