/*
 * Opens a door for bandits and civilians and closes it by timer. awake records each wing's
 * starting yaw, open swings the wings from there by their own angles, and closeLater waits
 * closeTimer seconds before close swings them back. isOpen stays set until then, so further
 * contacts neither restart the swing nor add a second timer.
 */
#include "game/props/Door.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "game/actors/BanditBase.h"
#include "game/actors/CivilBase.h"

ENG_COMPONENT(Door) {
    t.field("leftDoor", &Door::leftDoor);
    t.field("rightDoor", &Door::rightDoor);
    t.field("rotateAngleL", &Door::rotateAngleL);
    t.field("rotateAngleR", &Door::rotateAngleR);
    t.field("doorOpenTime", &Door::doorOpenTime);
    t.field("closeTimer", &Door::closeTimer);
}

namespace {

void swing(eng::GameObject* wing, float yaw, float seconds) {
    // A door with one wing passes null for the other.
    if (!wing) return;
    eng::Tweens::rotate(wing->transform(), eng::Vec3(0, yaw, 0), seconds)->setLink(wing);
}

}  // namespace

void Door::awake() {
    if (leftDoor) startLY = leftDoor->transform().eulerAngles().y;
    if (rightDoor) startRY = rightDoor->transform().eulerAngles().y;
}

void Door::onTriggerEnter(eng::Collider& other) {
    if (isOpen) return;
    if (!other.getComponentInParent<BanditBase>() && !other.getComponentInParent<CivilBase>()) return;
    open();
}

void Door::open() {
    isOpen = true;
    // Aims from the recorded yaw, not the present one, so a door reopened while still closing
    // heads for the same angle: a start of 90 and an angle of -80 give 10 each time.
    swing(leftDoor.get(), startLY + rotateAngleL, doorOpenTime);
    swing(rightDoor.get(), startRY + rotateAngleR, doorOpenTime);
    // With a closeTimer of 0 nothing calls close, so the door stays open for good.
    if (closeTimer != 0) startSequence(closeLater());
}

eng::Task Door::closeLater() {
    co_await eng::WaitSeconds(closeTimer);
    close();
}

void Door::close() {
    // Cleared as the swing back begins, so someone entering meanwhile opens the door again.
    isOpen = false;
    if (eng::GameObject* l = leftDoor.get()) swing(l, l->transform().eulerAngles().y - rotateAngleL, doorOpenTime);
    if (eng::GameObject* r = rightDoor.get()) swing(r, r->transform().eulerAngles().y - rotateAngleR, doorOpenTime);
}
