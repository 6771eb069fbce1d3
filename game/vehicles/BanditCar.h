#pragma once
// The seated side of a bandit riding in a car: the frozen seated pose,
// shooting from the seat only with a clear line to the hero, climbing out
// to fight on foot, and what the rider's death does to the car.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/actors/CarSeat.h"

namespace eng {
class Animator;
class Transform;
}  // namespace eng
class BanditBase;

class BanditCar : public eng::Component, public CarSeat {
public:
    // Seats the rider: "driver" or "passanger", the car object, a chase car or not.
    void startCar(const std::string& name, eng::GameObject* car, bool isRace);
    // Animation events of the seated clips and of the get-out clip.
    void shotEndCar();
    void effectShotPlayCar();
    void endAnim();
    void getOut(const eng::Vec3& point);
    // From BanditBase when the seated rider dies; `expl` for a death by explosion.
    void deadOnCar(bool expl) override;
    void stopShoot() { _canShootTrigger = false; }
    void starShoot() { _canShootTrigger = true; }
    void heroChenge();

    const std::string& type() const { return _type; }
    bool isRace() const { return _isRase; }
    bool canShoot() const { return _canShootTrigger; }
    bool gotOut() const { return _andAnim; }
    int shotsFired() const { return _shots; }
    eng::GameObject* car() const { return _car.get(); }
    // The rider's muzzle sees one of the hero's sight colliders first.
    bool clearLine() const;

    void onDestroy() override;

private:
    eng::Task shootCycleSequence();
    eng::Task getOutSequence(eng::Vec3 point);
    eng::Task damageSequence();
    eng::Vec3 heroPoint() const;
    eng::Vec3 muzzle() const;

    eng::Ref<eng::Animator> _anim;
    bool _andAnim = false;
    eng::Ref<eng::Transform> _head;
    eng::Ref<eng::GameObject> _car;
    eng::Vec3 _headPosStart{0};
    eng::Ref<BanditBase> _bandit;
    std::string _type;
    bool _isRase = false;
    eng::Ref<eng::Component> _hero;  // the hero's controller, a SessionHero
    bool _canShootTrigger = true;
    bool _subscribed = false;
    eng::SequenceId _cycle = 0;
    int _shots = 0;
};
