#pragma once
// A car that is wrecked by swapping in a crashed body: hits on the body (on
// a chase car only on its "motor") count down to the crash, and a chase car
// also loses a front wheel to enough hits on it. The crash throws off doors
// and wheels and ends in a blast that kills the people around.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Material;
class Mesh;
class ParticleSystem;
class Rigidbody;
}  // namespace eng
class CarForCity_v2;

class CarMeshSwisher : public eng::Component {
public:
    int shotCountToExplosiv = 5;
    int shotCountToWheel = 5;
    float explosivPower = 150;
    float upWards = 3;
    std::shared_ptr<eng::Mesh> crash;
    std::shared_ptr<eng::Material> mat;
    // 0: left front door; 1: right front and both back doors.
    std::vector<std::shared_ptr<eng::Mesh>> crashDors;
    // For "wheel_FL", "wheel_FR", "wheel_RL", "wheel_RR".
    std::vector<std::shared_ptr<eng::Mesh>> crashWhile;

    void shotToCar(const std::string& nameCollider);
    void crasherExplosiv(bool playSoundExp);
    void explosiv();

    bool isCrashed() const { return _isCrashed; }
    bool isRace() const { return _isRace; }
    int shotsLeft() const { return shotCountToExplosiv; }
    int leftWheelLeft() const { return _leftWheelInner; }
    int rightWheelLeft() const { return _rightWheelInner; }

    void awake() override;
    void update() override;

private:
    bool _isCrashed = false;
    bool _wrecked = false;
    bool _isRace = false;
    bool _damageAdd = false;
    eng::Ref<eng::Rigidbody> _mainCarRB;
    eng::Ref<CarForCity_v2> _cfc_v2;
    int _shotCountToExplosivStart = 5;
    int _leftWheelInner = 5;
    int _rightWheelInner = 5;
    eng::Ref<eng::ParticleSystem> _carSmoke;
};
