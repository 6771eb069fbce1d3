#pragma once
// A kill zone: once armed (by its trap or a blast) every bandit touching it
// dies, those already standing in it too; it goes destroyTime seconds after
// its first contact while armed.
#include "engine/core/Component.h"

namespace eng {
class Collider;
}

class KillBoxCollider : public eng::Component {
public:
    float destroyTime = 5;
    bool _start = false;

    void activation();

    void onTriggerEnter(eng::Collider& other) override { touch(other); }
    void onTriggerStay(eng::Collider& other) override { touch(other); }
    void onCollisionEnter(const eng::Collision& c) override;
    void onCollisionStay(const eng::Collision& c) override;

private:
    void touch(eng::Collider& other);
    bool _destroyScheduled = false;
};
