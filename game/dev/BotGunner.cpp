/*
 * Chooses whom to shoot at in a gun level and how to drag onto him. readyGun tells whether the gun
 * can be used this frame, nearest picks the bandit from the eye's position, and travel turns a
 * point on him into finger pixels for this frame. The drag is worked out afresh from the current
 * view at each call, so the caller repeats it frame by frame until the reported error is small
 * enough.
 */
#include "game/dev/BotGunner.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/actors/BanditBase.h"
#include "game/core/GameControll.h"
#include "game/dev/BotAim.h"
#include "game/dev/BotSight.h"
#include "game/player/CameraControllFPS.h"

namespace bot {

namespace {

// A thumb does not cross the screen in one frame.
constexpr float kMaxTravelPerFrame = 160.0f;

float degreesBetween(const eng::Vec3& a, const eng::Vec3& b) {
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN;
    // hence the clamp.
    float c = glm::dot(eng::math::safeNormalize(a), eng::math::safeNormalize(b));
    return std::acos(std::clamp(c, -1.0f, 1.0f)) * 57.29578f;
}

}  // namespace

CameraControllFPS* BotGunner::readyGun() {
    GameControll* gc = GameControll::gameControll.get();
    eng::Camera* cam = eng::Camera::main();
    CameraControllFPS* gun = cam ? cam->gameObject().getComponent<CameraControllFPS>() : nullptr;
    if (!gc || !gun || gc->pause || !gun->enabled()) return nullptr;
    if (gun->LevelEnd() || gun->stopDrag() || gun->isReload() || !gun->operatorObject()) return nullptr;
    return gun;
}

// Two winners are tracked in one pass: the nearest of all and the nearest with a clear line. With
// a hidden bandit at 10 and a visible one at 20, the one at 20 is returned; if neither is visible,
// the one at 10. With no living bandit the result is nullptr.
BanditBase* BotGunner::nearest(const eng::Vec3& eye) {
    // Kept between calls: the gun looks every frame.
    static std::vector<BotTargets::Found> found;
    BotTargets::findLiving(found);
    BotSight sight;
    const BotTargets::Found* bestSeen = nullptr;
    const BotTargets::Found* best = nullptr;
    float bestSeenDist = 1e9f, bestDist = 1e9f;
    // The list comes in no order; of two at the same distance the one first
    // in the level's order wins.
    auto closer = [](float dist, const BotTargets::Found& f, float than, const BotTargets::Found* other) {
        return dist < than || (other && dist == than && BotTargets::inLevelOrder(f, *other));
    };
    for (const BotTargets::Found& f : found) {
        if (f.group != 0) continue;  // the congressman is no gunfight target
        // The cast relies on the group test above: group 0 holds the bandits.
        auto* b = static_cast<BanditBase*>(f.actor);
        const eng::Vec3 to = BotSight::aimPoint(*b) - eye;
        const float dist = glm::length(to);
        // The direction below is divided by this distance.
        if (dist < 1e-3f) continue;
        if (closer(dist, f, bestDist, best)) {
            bestDist = dist;
            best = &f;
        }
        // The distance is compared first, so the line of fire is traced only for a bandit who
        // would take the lead.
        if (closer(dist, f, bestSeenDist, bestSeen) && sight.lineOfFire(eye, to / dist, dist, b) == LineOfFire::clear) {
            bestSeenDist = dist;
            bestSeen = &f;
        }
    }
    const BotTargets::Found* pick = bestSeen ? bestSeen : best;
    return pick ? static_cast<BanditBase*>(pick->actor) : nullptr;
}

eng::Vec2 BotGunner::travel(const CameraControllFPS& gun, const eng::Vec3& point, float& error) {
    const eng::Transform& eye = gun.transform();
    const eng::Vec3 want = eng::math::safeNormalize(point - eye.position());
    // The error is set before the rig is checked, so it is valid even when the travel returned is
    // zero.
    error = degreesBetween(eye.forward(), want);
    eng::GameObject* rig = gun.operatorObject();
    if (!rig) return {0, 0};
    // Both directions are measured in the frame of the rig's parent, so a turned or tilted parent
    // does not distort the yaw and pitch.
    const eng::Transform* frame = rig->transform().parent();
    LookAngles wantA = anglesOf(want, frame);
    LookAngles eyeA = anglesOf(eye.forward(), frame);
    LookAngles turn{angleDelta(eyeA.yaw, wantA.yaw), angleDelta(eyeA.pitch, wantA.pitch)};
    GameControll* gc = GameControll::gameControll.get();
    const bool firing = gun.operState == CameraControllFPS::StateOperType::shot;
    const float sensitivity = !gc ? GameControll::defaultSensivityFPS : firing ? gc->sensivityFPS : gc->sensivityFPSIdle;
    eng::Vec2 t = fingerTravel(turn, sensitivity, eng::Time::deltaTime(), eng::Screen::width());
    const float len = glm::length(t);
    // Scaling both axes together keeps the drag's direction: (300, 400) is 500 long and becomes
    // (96, 128), which is 160 long. Later frames cover the rest.
    if (len > kMaxTravelPerFrame) t *= kMaxTravelPerFrame / len;
    return t;
}

}  // namespace bot
