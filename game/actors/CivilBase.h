#pragma once
// A bystander: stands (fan, voter, idler, protester, talker, smoker,
// sitter), walks a path or carries cargo between pick-up and drop points.
// On the alarm it drops what it carries and cowers or runs its escape path.
// Any hit kills; the level controller counts the death against the player.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/physics/RaycastHit.h"
#include "game/actors/DamageFlags.h"
#include "game/core/SessionCivil.h"

namespace eng {
class Animator;
class ParticleSystem;
class Transform;
}  // namespace eng
class ActorAgent;
class GameControll;
class SwichFace;

class CivilBase : public eng::Component, public SessionCivil {
public:
    using onDead = eng::Event<>;

    enum class CivelState : int32_t { idle = 0, walk = 1, run = 2, fear = 3, shot = 4, cargoUp = 5, cargoDown = 6, cargoWalk = 7 };
    enum class CivilRelaxType : int32_t { civil_idle = 0, civil_walk = 1, cargo_noLoop = 2, cargo_loop = 3 };
    enum class CivilAttemptType : int32_t { idle = 0, run = 1 };
    enum class IdleTypeEnum : int32_t { fan = 0, vote = 1, idle = 2, streeamer = 3, talk = 4, smoke = 5, sit_idle = 6 };

    // ---- level-design settings --------------------------------------------------
    // Content field "isCongressman"; the name itself answers the controller's question.
    bool congressman = false;
    CivilRelaxType civilType = CivilRelaxType::civil_idle;
    CivilAttemptType civilAttemptType = CivilAttemptType::idle;
    eng::Ref<eng::GameObject> wayPointsRelax;
    eng::Ref<eng::GameObject> wayPointsAttempt;
    IdleTypeEnum idleType = IdleTypeEnum::fan;
    eng::Ref<eng::GameObject> hatToThrow;
    float speedRelax = 1;
    float speedCargo = 0.5f;
    float speedAttemp = 2;
    eng::Ref<eng::GameObject> plakat;

    int wayPointInner = 0;
    onDead OnDeadEvent;

    CivilBase();
    ~CivilBase() override;
    // Every civilian in memory (prefab templates, inactive and disabled ones
    // included), in the order they were made.
    static const std::vector<CivilBase*>& instances();

    // ---- properties ---------------------------------------------------------------
    bool IsDead() const { return _isDead; }
    void setIsDead(bool v) { _isDead = v; }
    bool IsAttempt() const { return _isAttempt; }
    void setIsAttempt(bool v) { _isAttempt = v; }
    void setSiga(eng::Transform* siga);
    CivelState state() const { return _state; }
    int MaxHP() const { return _maxHP; }
    int CurrHP() const { return _currHP; }
    ActorAgent* agent() const { return _agent.get(); }

    // ---- overridable steps (the congressman builds on them) ----------------------------
    virtual void setUp();
    virtual void addDamage(const eng::RaycastHit& hit, const eng::Vec3& gunPos, int damage, bool isShotGun = false,
                           bool isExplosiv = false, bool isExplosivBullet = false);
    void addDamage(const eng::RaycastHit& hit, const eng::Vec3& gunPos, int damage, DamageFlags kind) {
        addDamage(hit, gunPos, damage, kind.isShotGun, kind.isExplosiv, kind.isExplosivBullet);
    }
    virtual void fearEnd();
    virtual void attamptUpdate();

    void attempt();
    // A safe area asks an alarmed civilian to stand and shoot: only the
    // armed congressman does; everyone else runs on.
    virtual void stopAndShot() {}
    void addDamageExplosuv(bool skip);
    void dead();

    // ---- cargo clip events ----------------------------------------------------------------
    void cargoEnable();
    void cargoDisable();
    void cargoUp();
    void cargoDown();

    // ---- SessionCivil ------------------------------------------------------------------------
    eng::Event<>& deadEvent() override { return OnDeadEvent; }
    bool isCongressman() const override { return congressman; }

    // ---- lifecycle -------------------------------------------------------------------------------
    void start() override;
    void update() override;
    void onDestroy() override;

protected:
    void relaxUpdate();
    void nextPointRelax();
    void nextPointAttempt();
    bool arrived(float extra) const;
    bool freezeForPause();
    void dropCargo();
    eng::GameObject* cargoPiece() const;

    eng::Task relaxWaitSequence(float seconds);
    eng::Task turnToCargoSequence(eng::Ref<eng::Transform> face);
    eng::Task damageWindowSequence();

    CivelState _state = CivelState::idle;
    bool _isDead = false;
    bool _isAttempt = false;
    bool _isSetDamage = false;
    bool _pausedEnabled = false;
    bool _waitRelaxPoint = false;
    bool _started = false;
    float _speedForPausd = 0;
    int _maxHP = 100;
    int _currHP = 1;
    float _power = 10;
    float _waitRelaxTime = 1;
    eng::Ref<GameControll> _gc;
    eng::Ref<eng::Animator> _animator;
    eng::Ref<ActorAgent> _agent;
    std::vector<eng::Ref<eng::Transform>> _wayPointsRelax;
    std::vector<eng::Ref<eng::Transform>> _wayPointsAttempt;
    eng::Ref<SwichFace> _swichFace;
    eng::Ref<eng::Transform> _siga;
    eng::Ref<eng::Transform> _parentCont;
    eng::Ref<eng::ParticleSystem> _electroEffect;
    eng::Ref<eng::GameObject> _cargoCont;
    eng::Ref<eng::GameObject> _cargoToUp;
    eng::Ref<eng::GameObject> _cargoToDown;
};
