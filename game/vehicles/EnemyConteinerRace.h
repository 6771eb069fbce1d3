#pragma once
// The seats of a chase car in a drive level: the passenger leans out of the
// window and shoots, the driver takes over when the passenger dies, and a
// dead driver or a lost wheel ends them both.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace eng {
class Transform;
}
class BanditBase;
class CarForCity_v2;

class EnemyConteinerRace : public eng::Component {
public:
    eng::Vec3 _drivePoint{0.615f, 0.72f, 1.4f};
    eng::Vec3 _passangerPoint{-1.15f, 1.42f, 1.4f};

    void deadPasanjer();
    void boom();
    void driverShot();
    void openDor(const std::string& _dor);
    void openDoorRight(eng::GameObject* dor, float rot);

    eng::GameObject* driver() const { return _drive.get(); }
    eng::GameObject* passenger() const { return _pass.get(); }

    void awake() override;
    void start() override;

private:
    eng::Task deadPassengerSequence();
    eng::Task doorSequence(eng::Ref<eng::GameObject> dor, float rot);

    eng::Ref<eng::GameObject> _drive, _pass;
    eng::Ref<BanditBase> _driveBan, _passBan;
    eng::Ref<CarForCity_v2> _cfc_v2;
    eng::Ref<eng::Transform> _passangerParent;
    int _dorInner = 120;
    bool _doorSwinging = false;
};
