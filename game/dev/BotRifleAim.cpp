/*
 * Works out the sniper rifle's aim: leadPoint gives the point to shoot at, turn the angles that
 * bring the camera onto it, and sensitivity the factor for changing those angles into finger
 * travel. scopeTolerance says how small the remaining camera error must be at a given distance.
 * The methods keep no state, so results hold for the current frame.
 */
#include "game/dev/BotRifleAim.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/core/GameControll.h"
#include "game/dev/BotSight.h"
#include "game/player/CameraControll.h"

namespace bot {

namespace {

// The rifle's bullet travels 2 units a physics step; the finger is lifted one
// frame before the shot leaves, and the bullet starts the step after.
constexpr float kBulletStepTravel = 2.0f;
constexpr int kFireLatencyFrames = 2;
// Half the width of a chest.
constexpr float kChestHalfWidth = 0.12f;
constexpr float kMinScopeTolerance = 0.04f;

float degreesBetween(const eng::Vec3& a, const eng::Vec3& b) {
    float c = glm::dot(eng::math::safeNormalize(a), eng::math::safeNormalize(b));
    return std::acos(std::clamp(c, -1.0f, 1.0f)) * 57.29578f;
}
}  // namespace

LookAngles BotRifleAim::turn(const CameraControll& rifle, const eng::Vec3& point, float& cameraError) {
    const eng::Transform& eye = rifle.transform();
    eng::GameObject* look = rifle.immOperator();
    eng::GameObject* rig = rifle.operatorObject();
    eng::Vec3 want = eng::math::safeNormalize(point - eye.position());
    cameraError = degreesBetween(eye.forward(), want);
    // The camera error is already set here, so a zero turn does not mean the aim is on target.
    if (!look || !rig) return {};
    eng::Transform* frame = look->transform().parent();
    LookAngles wantA = anglesOf(want, frame);
    LookAngles camA = anglesOf(eye.forward(), frame);
    LookAngles rigA = anglesOf(rig->transform().forward(), frame);
    LookAngles lookA = anglesOf(look->transform().forward(), frame);
    LookAngles t;
    // The camera may point slightly off the rig, so the look target is set off by that gap. With
    // the rig at 10, the camera at 12 and the target at 30, the look must go to 28; from 25 that
    // is a turn of 3.
    t.yaw = angleDelta(lookA.yaw, wantA.yaw - angleDelta(rigA.yaw, camA.yaw));
    t.pitch = angleDelta(lookA.pitch, wantA.pitch - angleDelta(rigA.pitch, camA.pitch));
    return t;
}

float BotRifleAim::sensitivity(const CameraControll& rifle) {
    GameControll* gc = GameControll::gameControll.get();
    if (!gc) return GameControll::defaultSensivity;
    return rifle.operState == CameraControll::StateOperType::idle ? gc->sensivityIdle : gc->sensivity;
}

eng::Vec3 BotRifleAim::leadPoint(const BotSight& sight, const eng::GameObject& target, const eng::Vec3& eye) {
    // With a physics step of 0.02 s this gives 100 units a second. The floors keep a zero step
    // from dividing by zero.
    float speed = kBulletStepTravel / std::max(1e-4f, eng::Time::fixedDeltaTime());
    float latency = kFireLatencyFrames * std::max(1e-4f, eng::Time::deltaTime());
    return sight.leadPoint(target, eye, speed, latency);
}

float BotRifleAim::scopeTolerance(float distance) {
    // The chest's half width as an angle: about 0.69 degrees at 10 units and 0.07 at 100. Beyond
    // roughly 172 units the minimum of 0.04 takes over, and anything nearer than 1 unit counts as
    // 1.
    return std::max(kMinScopeTolerance, std::atan(kChestHalfWidth / std::max(distance, 1.0f)) * 57.29578f);
}

}  // namespace bot
