#pragma once
// The seats of a getaway car: the bandits seated as driver and passenger
// (the first child of "BanditCont/driver" and "BanditCont/passanger"), who
// climb out at the end of the ride, and die in the car when it explodes.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace eng {
class ParticleSystem;
}

class EnemyConteiner : public eng::Component {
public:
    eng::Vec3 _drivePoint{-0.508f, 0.72f, -0.654f};
    eng::Vec3 _passangerPoint{0.615f, 0.72f, -0.654f};
    eng::Ref<eng::ParticleSystem> _explosiv;
    eng::Ref<eng::GameObject> ld, rd;

    void getOut();
    void boom();
    void unlinkCar(const std::string& type);
    void openDoor(eng::GameObject* dor, float rot);

    eng::GameObject* driver() const { return _drive.get(); }
    eng::GameObject* passenger() const { return _pass.get(); }

    void awake() override;
    void start() override;

private:
    eng::Task doorSequence(eng::Ref<eng::GameObject> dor, float rot);

    eng::Ref<eng::GameObject> _drive, _pass;
};
