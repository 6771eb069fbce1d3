#pragma once
// The bandits' getaway car: it stands still until the alarm, then drives
// its Bezier route, speeding up, and brakes hard at the end (or skids to a
// stop when its driver is shot) so the riders can climb out and fight on.
// Hits on the body count down to an explosion that kills the riders.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace eng {
class BezierPathComponent;
class ParticleSystem;
class Rigidbody;
class Transform;
}  // namespace eng
class CarSwicherCity;
class EnemyConteiner;
class GameControll;

class CarBanditHelper : public eng::Component {
public:
    float speed = 5;
    float accelerationSpeed = 0.3f;
    float brakesFactor = 0.005f;
    float zanosDist = 15;
    float waitStart = 2;
    int shotCountToExplosiv = 5;
    eng::Ref<eng::ParticleSystem> _explosiv;
    float radiusExpl = 3;
    eng::Ref<eng::BezierPathComponent> _way;
    float _explosivPower = 150;
    float _upWards = 4;

    void attempt();
    void shotToCar(const std::string& nameCollider, bool expl);
    void driverDead(bool expl);
    void crasherExplosiv(bool playSoundExp);
    void explosiv();
    void deleteColledir();
    void stopStartWhileTwist(bool enabl);
    void crasherExplosivLater(float seconds);

    bool alarmed() const { return _attempt; }
    bool driving() const { return _attempt && !_wait && !_endComplite && !_boom && !_driverDead; }
    bool routeComplete() const { return _endComplite; }
    bool exploded() const { return _boom; }
    bool isDriverDead() const { return _driverDead; }
    int shotsLeft() const { return shotCountToExplosiv; }
    float dist() const { return _dist; }
    float currentSpeed() const { return _currSpeed; }

    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onDestroy() override;

private:
    eng::Task waitSequence();
    eng::Task routeEndSequence();
    eng::Task driverDeadSequence();
    eng::Task laterSequence(float seconds);

    int _shotCountToExplosivStart = 5;
    eng::Ref<GameControll> _gc;
    float _dist = 0;
    float _currSpeed = 0;
    bool _endComplite = false;
    bool _attempt = false;
    bool _wait = false;
    bool _boom = false;
    bool _damageAdd = false;
    bool _driverDead = false;
    bool _breakStop = false;
    bool _thisCarAlredyExplorer = false;
    bool _subscribed = false;
    eng::Ref<eng::Rigidbody> _rb;
    eng::Ref<eng::Transform> _leftWile, _rightWhile;
    eng::Ref<CarSwicherCity> _carSwicher;
    eng::Ref<EnemyConteiner> _cont;
    float _randRotationDriverDead = 1;
    float _innerDead = 50;
    float _rotInner = 5;
    eng::Ref<eng::ParticleSystem> _carSmoke;
};
