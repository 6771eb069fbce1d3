#pragma once
// A hero sniper bullet: a real projectile that moves `Speed` units per
// physics step and probes the way ahead with a ray each step, so that a fast
// bullet still meets everything on its path. Decides by tag and name what it
// hit, hands damage to people, sets off props and applies the bullet perks.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/physics/RaycastHit.h"
#include "game/player/CameraControll.h"

namespace eng {
class Camera;
}
class GameControll;
class HeroController;

class HeroBulet : public eng::Component {
public:
    CameraControll::WeaponeType weaponeType = CameraControll::WeaponeType::singleShoot;
    float waitTime = 0;
    bool mainBulletShotGun = false;

    float Speed() const { return _speed; }
    void setSpeed(float v) { _speed = v; }
    CameraControll::WeaponeType WeaponeType() const { return weaponeType; }
    void setWeaponeType(CameraControll::WeaponeType v) { weaponeType = v; }
    float WaitTime() const { return waitTime; }
    void setWaitTime(float v) { waitTime = v; }
    bool flying() const { return _start; }
    const eng::Vec3& direction() const { return _direction; }

    // A bullet taken again from its pool starts as a new copy of `model` does.
    void startAsCopyOf(const HeroBulet& model);
    void setVector(const eng::Vec3& vec);
    void stop();
    void checkExplosivPerc(const eng::RaycastHit& rayC);

    void awake() override;
    void fixedUpdate() override;

private:
    void hitCheck();
    void dispatch(const eng::RaycastHit& hit);
    void impactEffect(const eng::RaycastHit& hit);
    void findSession();
    bool isShotGun() const { return weaponeType == CameraControll::WeaponeType::shotGun; }
    int perk() const;
    eng::Vec3 gunPosition() const;
    eng::Task explosionSequence(eng::RaycastHit hit);

    bool _start = false;
    eng::Vec3 _direction{0, 0, 1};
    int _innet = 120;
    float _speed = 2;
    eng::Ref<eng::Camera> _camMain;
    eng::Ref<HeroController> _hero;
    eng::Ref<GameControll> _gc;
};
