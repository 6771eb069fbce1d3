#pragma once
// The visible trail of an enemy shot: flies toward its target object (a hit)
// or a scattered point (a miss) and ends in a small impact where it meets a
// wall. Purely visual; the shooter applies the damage to the hero.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/core/SessionShotTrail.h"

namespace eng {
class Rigidbody;
}

class BulletTrailEffect : public eng::Component, public SessionShotTrail {
public:
    bool isStart = false;
    float Speed = 20;

    void setVector(eng::GameObject* target) override;
    void setVector(const eng::Vec3& target) override;
    void hitOnWall(const eng::Vec3& pos);
    bool onHitWall() const { return _onHitWall; }
    const eng::Vec3& targetForEffect() const { return _targetForEffect; }

    void awake() override;
    void onEnable() override;
    void fixedUpdate() override;

private:
    void push();

    bool _oldLogic = false;
    bool _isCollTocka = false;
    bool _onHitWall = false;
    eng::Ref<eng::GameObject> _target;
    eng::Vec3 _vec{0, 0, 1};
    eng::Vec3 _targetForEffect{0};
    eng::Vec3 _hitWallPos{0};
    eng::Ref<eng::Rigidbody> _rb;
};
