/*
 * Seats a driver and a passenger facing backwards in a chase car and carries out what happens to
 * them on the road. `awake` finds the riders, and `start` then looks up their `BanditBase`, which
 * `driverShot` and the delayed passenger death depend on; before `start` those two do nothing to
 * the riders. The door swing is a sequence counted down in a member, which allows one swing for
 * the car's whole life.
 */
#include "game/vehicles/EnemyConteinerRace.h"

#include "engine/anim/Animator.h"
#include "engine/core/Content.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "game/actors/BanditBase.h"
#include "game/core/WindowsCrash.h"
#include "game/vehicles/BanditCar.h"
#include "game/vehicles/CarForCity_v2.h"
#include "game/vehicles/CarTools.h"

ENG_COMPONENT(EnemyConteinerRace) {
    t.field("_drivePoint", &EnemyConteinerRace::_drivePoint);
    t.field("_passangerPoint", &EnemyConteinerRace::_passangerPoint);
}

void EnemyConteinerRace::awake() {
    _drive = CarTools::rider(gameObject(), "driver");
    _pass = CarTools::rider(gameObject(), "passanger");
    for (eng::GameObject* r : {_drive.get(), _pass.get()})
        if (r) CarTools::seatRider(*r);
    _cfc_v2 = getComponent<CarForCity_v2>();
}

void EnemyConteinerRace::start() {
    if (eng::GameObject* d = _drive.get()) {
        _driveBan = d->getComponent<BanditBase>();
        if (auto* seated = d->getComponent<BanditCar>()) seated->startCar("driver", &gameObject(), true);
        d->transform().setPosition(transform().transformPoint(_drivePoint));
        // The extra half turn about the vertical axis makes the rider face against the car's own
        // forward direction.
        d->transform().setRotation(transform().rotation() * eng::math::euler(0, 180, 0));
        if (BanditBase* b = _driveBan.get())
            if (eng::GameObject* hat = b->hatToThrow.get()) hat->setActive(false);
    }
    if (eng::GameObject* p = _pass.get()) {
        _passBan = p->getComponent<BanditBase>();
        if (auto* seated = p->getComponent<BanditCar>()) seated->startCar("passanger", &gameObject(), true);
        p->transform().setPosition(transform().transformPoint(_passangerPoint));
        p->transform().setRotation(transform().rotation() * eng::math::euler(0, 180, 0));
        _passangerParent = p->transform().parent();
    }
}

void EnemyConteinerRace::deadPasanjer() {
    if (!_pass) return;
    // The "right" collider goes at once, while the passenger himself is dealt with a second later
    // by the sequence.
    CarTools::destroyColliders(gameObject(), {"right"});
    startSequence(deadPassengerSequence());
}

eng::Task EnemyConteinerRace::deadPassengerSequence() {
    co_await eng::WaitSeconds(1);
    // The reference is read after the wait, because the passenger may have been destroyed during
    // that second.
    if (BanditBase* b = _passBan.get()) {
        b->swichCont();
        b->addDamageExplosuv(false);
    }
}

void EnemyConteinerRace::boom() {
    CarTools::shake();
    CarTools::killSeated(_drive.get());
    CarTools::killSeated(_pass.get());
    CarTools::destroyColliders(gameObject(), {"right"});
}

void EnemyConteinerRace::driverShot() {
    eng::GameObject* d = _drive.get();
    BanditBase* b = _driveBan.get();
    // A dead or missing driver neither shoots nor breaks the window.
    if (!d || !b || b->IsDead()) return;
    if (eng::ParticleSystem* fx = b->effectShot.get())
        if (eng::GameObject* weapon = fx->gameObject().parentObject()) weapon->setActive(true);
    if (auto* an = d->getComponent<eng::Animator>()) {
        an->speed = 1;
        an->play("Car_Shoot_R");
    }
    if (eng::GameObject* glass = eng::Content::child(gameObject(), "window_FC"))
        if (auto* pane = glass->getComponent<WindowsCrash>()) pane->crashedDrive();
}

void EnemyConteinerRace::openDor(const std::string& _dor) {
    if (_dor == "right") {
        CarTools::destroyColliders(gameObject(), {"right"});
        // The door is looked up as optional, since it may be gone; `openDoorRight` then returns
        // without using up the car's one swing.
        openDoorRight(eng::Content::child(gameObject(), "door_R", eng::Content::optional), -90);
    } else {
        openDoorRight(eng::Content::child(gameObject(), "door_L", eng::Content::optional), 90);
    }
}

void EnemyConteinerRace::openDoorRight(eng::GameObject* dor, float rot) {
    // One swing a car: open for 60 frames, closed again over the next 60.
    if (!dor || _doorSwinging) return;
    _doorSwinging = true;
    startSequence(doorSequence(dor, rot));
}

eng::Task EnemyConteinerRace::doorSequence(eng::Ref<eng::GameObject> dor, float rot) {
    const eng::Quat open = eng::math::euler(0, rot, 0);
    const eng::Quat shut(1, 0, 0, 0);
    while (_dorInner > 0) {
        eng::GameObject* d = dor.get();
        if (!d) co_return;
        // Counter values 120 to 61 aim at the open turn, 60 to 1 at no turn. At 5% of the rest per
        // frame, 60 frames cover about 95% of the way, so a 90 degree door stops some 4 to 5
        // degrees short before it turns back.
        const eng::Quat to = _dorInner > 60 ? open : shut;
        d->transform().setLocalRotation(glm::normalize(glm::lerp(d->transform().localRotation(), to, 0.05f)));
        --_dorInner;
        co_await eng::NextFrame();
    }
}
