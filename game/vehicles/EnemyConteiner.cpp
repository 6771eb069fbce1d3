/*
 * Keeps two optional riders, found in `awake`, and moves them from seat to exit: `start` puts them
 * in place, `getOut` sends them out through the doors, `boom` kills those still seated.
 * `unlinkCar` forgets a rider, after which `getOut` and `boom` pass that seat over. Door swings
 * run as sequences of their own, so the rider's exit does not wait for them.
 */
#include "game/vehicles/EnemyConteiner.h"

#include "engine/core/Content.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "game/actors/BanditBase.h"
#include "game/vehicles/BanditCar.h"
#include "game/vehicles/CarTools.h"

ENG_COMPONENT(EnemyConteiner) {
    t.field("_drivePoint", &EnemyConteiner::_drivePoint);
    t.field("_passangerPoint", &EnemyConteiner::_passangerPoint);
    t.field("_explosiv", &EnemyConteiner::_explosiv);
    t.field("ld", &EnemyConteiner::ld);
    t.field("rd", &EnemyConteiner::rd);
}

void EnemyConteiner::awake() {
    // Seated before anyone starts: the riders' walking selves wait for the ride's end.
    _drive = CarTools::rider(gameObject(), "driver");
    _pass = CarTools::rider(gameObject(), "passanger");
    for (eng::GameObject* r : {_drive.get(), _pass.get()})
        if (r) CarTools::seatRider(*r);
}

void EnemyConteiner::start() {
    struct Seat {
        eng::GameObject* rider;
        const char* name;
        eng::Vec3 at;
    };
    for (const Seat& s : {Seat{_drive.get(), "driver", _drivePoint}, Seat{_pass.get(), "passanger", _passangerPoint}}) {
        if (!s.rider) continue;
        if (auto* seated = s.rider->getComponent<BanditCar>()) seated->startCar(s.name, &gameObject(), false);
        // Seat points are in the car's own space: with an unturned, unscaled car at (10, 0, 0) the
        // default driver point becomes (9.492, 0.72, -0.654) in the world.
        s.rider->transform().setPosition(transform().transformPoint(s.at));
        s.rider->transform().setRotation(transform().rotation());
    }
}

void EnemyConteiner::getOut() {
    if (eng::GameObject* d = _drive.get()) {
        auto* b = d->getComponent<BanditBase>();
        auto* seated = d->getComponent<BanditCar>();
        if (b && !b->IsDead() && seated) {
            if (eng::GameObject* p = eng::Content::child(gameObject(), "LendPoint")) seated->getOut(p->transform().position());
            openDoor(ld.get(), 90);
        }
    }
    if (eng::GameObject* p = _pass.get()) {
        auto* b = p->getComponent<BanditBase>();
        // A dead passenger only gets `swichCont`, and the right door stays shut.
        if (b && b->IsDead()) {
            b->swichCont();
        } else if (auto* seated = p->getComponent<BanditCar>()) {
            if (eng::GameObject* at = eng::Content::child(gameObject(), "RendPoint")) seated->getOut(at->transform().position());
            openDoor(rd.get(), -90);
        }
    }
}

void EnemyConteiner::openDoor(eng::GameObject* dor, float rot) {
    if (dor) startSequence(doorSequence(dor, rot));
}

eng::Task EnemyConteiner::doorSequence(eng::Ref<eng::GameObject> dor, float rot) {
    const eng::Quat open = eng::math::euler(0, rot, 0);
    // Each frame covers a tenth of the turn still left, so after 70 frames about 0.06% remains.
    // Lerping shortens the quaternion, hence the normalize.
    for (int i = 0; i < 70; ++i) {
        eng::GameObject* d = dor.get();
        if (!d || d->transform().parent() != &transform()) co_return;  // thrown off meanwhile
        d->transform().setLocalRotation(glm::normalize(glm::lerp(d->transform().localRotation(), open, 0.1f)));
        co_await eng::NextFrame();
    }
}

void EnemyConteiner::boom() {
    CarTools::shake();
    for (eng::GameObject* r : {_drive.get(), _pass.get()}) {
        auto* seated = r ? r->getComponent<BanditCar>() : nullptr;
        // A rider whose `BanditCar` is off no longer counts as seated and is left out of the blast
        // here.
        if (seated && seated->enabled()) CarTools::killSeated(r);
    }
    if (eng::ParticleSystem* fx = _explosiv.get()) {
        // Moved out from under the car before playing, so the effect does not depend on the car
        // staying shown or alive.
        fx->transform().setParent(transform().parent(), true);
        fx->play();
    }
}

void EnemyConteiner::unlinkCar(const std::string& type) {
    // Any string other than "driver" clears the passenger.
    if (type == "driver") _drive.reset();
    else _pass.reset();
}
