#pragma once
// A civilian to look at, a target in truth: he stands at his rally like any
// voter, draws a hidden pistol when the shooting starts and fires back, from
// where he stands or from the shooting points of his escape path. He dies of
// any hit, and his death counts as a bandit's.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/actors/CivilBase.h"

namespace eng {
class ParticleSystem;
}
class SessionHero;

class CongressmanPistol : public CivilBase {
public:
    eng::Ref<eng::GameObject> pistol;
    eng::Ref<eng::ParticleSystem> effectShot;
    float shotWait = 1;

    void setUp() override;
    void fearEnd() override;
    void attamptUpdate() override;

    // From a safe area: stand and fire one last shot.
    void stopAndShot() override;
    // ---- animation events ---------------------------------------------------------
    void effectShotPlay();
    void shotEnd(bool reload);

    void lookAt();
    void heroChenge();
    void startLookAt() {}

    bool pistolDrawn() const;
    float countShot() const { return _countShot; }

    void awake() override;
    void onDestroy() override;

private:
    void nextPointAttempt();
    eng::Vec3 heroPosition() const;
    eng::Task heroDamageSequence();
    eng::Task nextShotSequence();

    eng::Ref<eng::GameObject> _targetForShot;
    eng::Vec3 _forShot{0};
    eng::Ref<eng::Component> _hero;  // the hero's controller, a SessionHero
    float _countShot = 1;
    bool _notRunOnlyShot = false;
    bool _wayAttemptEnded = false;
};
