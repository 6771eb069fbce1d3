#pragma once
// An enemy marksman who never leaves his spot. Once alarmed he keeps the
// hero in his sights and fires on timers: a harmless warning shot into the
// cover while the hero hides, real shots that always land while the hero
// shows himself (at the scope or in first person). The glint of his scope
// gives him away and goes out when he dies.
#include "engine/core/Ref.h"
#include "game/actors/BanditBase.h"

namespace eng {
class ParticleSystem;
}

class Sniper : public BanditBase {
public:
    float coverShot = 3;
    float firstShot = 1;
    float newxtShot = 2;
    bool upType = false;
    bool deleteInFirstContract = true;
    eng::Ref<eng::ParticleSystem> scopeEffect;

    void setUp() override;
    void attempt() override;
    void update() override;

    // ---- animation events ------------------------------------------------------
    void sniperShotEffect();
    void sniperShotEnd();
    void heroOpenToAttack() {}

    bool isSecondPassSniper() const override { return deleteInFirstContract; }

    bool shooting() const { return _startShotung; }
    bool warningShotUnderWay() const { return _shotBegan; }

private:
    void countDown();
    void startShot();
    eng::Task sniperDamageSequence(bool sure);

    bool _procent100 = false;
    bool _firstShotEnd = false;
    bool _notDamage = false;
    bool _startShotung = false;
    bool _shotBegan = false;
    float _coverShotInner = 3;
    float _firstShotInner = 1;
    float _newxtShotInner = 2;
};
