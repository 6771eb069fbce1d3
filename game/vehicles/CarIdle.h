#pragma once
// A parked car the hero can shoot to pieces: it takes a number of hits
// (one a frame), smokes once a third of them are in, and then explodes:
// burnt body, doors and wheels thrown off, and a blast that kills people,
// breaks glass and sets off the cars and barrels around it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace eng {
class ParticleSystem;
class Rigidbody;
}  // namespace eng
class CarSwicherCity;

class CarIdle : public eng::Component {
public:
    int shotCountToExplosiv = 5;
    // Its position is the centre of the blast.
    eng::Ref<eng::ParticleSystem> _explosiv;
    float radiusExpl = 3;
    float _explosivPower = 150;
    float _upWards = 4;

    void shotToCar(const std::string& nameCollider, bool expl);
    void crasherExplosiv(bool playSoundExp);
    void explosiv();
    // Goes off a moment after a blast nearby reached it.
    void crasherExplosivLater(float seconds);

    bool exploded() const { return _boom; }
    int shotsLeft() const { return shotCountToExplosiv; }

    void awake() override;
    void update() override;

private:
    eng::Task laterSequence(float seconds);

    int _shotCountToExplosivStart = 5;
    bool _boom = false;
    bool _damageAdd = false;
    bool _thisCarAlredyExplorer = false;
    eng::Ref<eng::Rigidbody> _rb;
    eng::Ref<CarSwicherCity> _carSwicher;
    eng::Ref<eng::ParticleSystem> _carSmoke;
};
