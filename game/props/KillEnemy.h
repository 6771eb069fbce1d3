#pragma once
// The falling load of a trap: any bandit it touches on the way down dies.
// Near the ground its killing trigger goes, so a load lying in the street
// is harmless.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Collider;
class Rigidbody;
}  // namespace eng

class KillEnemy : public eng::Component {
public:
    eng::Ref<eng::Collider> colliderTrigger;
    float _offColliderDistance = 1.5f;
    bool _start = false;

    void awake() override;
    void fixedUpdate() override;
    void onTriggerEnter(eng::Collider& other) override { touch(other); }
    void onCollisionEnter(const eng::Collision& c) override;

private:
    void touch(eng::Collider& other);
    eng::Ref<eng::Rigidbody> _rb;
};
