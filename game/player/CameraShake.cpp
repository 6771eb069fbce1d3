/*
 * Shakes a transform by placing it at random offsets around a stored local pose. Shake stores the
 * pose, loads the starting strength and decay and calls vibrate; update then applies one offset
 * per call and lowers the strength until it reaches zero, when the pose is restored.
 */
#include "game/player/CameraShake.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "game/core/GameControll.h"

ENG_COMPONENT(CameraShake) {
    t.field("shakeDecayStart", &CameraShake::shakeDecayStart);
    t.field("shakeIntensityStart", &CameraShake::shakeIntensityStart);
    t.method("Shake", &CameraShake::Shake);
    t.method("vibrate", &CameraShake::vibrate);
    t.method("vibrateNoCheck", &CameraShake::vibrateNoCheck);
}

CameraShake* CameraShake::onMainCamera() { return dynamic_cast<CameraShake*>(SessionShake::onMainCamera()); }

void CameraShake::onEnable() { transformAtOrigin = &transform(); }

void CameraShake::Shake() {
    if (!transformAtOrigin) transformAtOrigin = &transform();
    if (!shaking) {
        originPosition = transformAtOrigin->localPosition();
        originRotation = transformAtOrigin->localRotation();
    }
    // A repeated call refills the strength, so shakes prolong each other and do not add up.
    shakeIntensity = shakeIntensityStart;
    shakeDecay = shakeDecayStart;
    shaking = true;
    vibrate();
}

void CameraShake::update() {
    if (!shaking) return;
    eng::Transform* t = transformAtOrigin.get();
    if (!t) return;
    // The decay is per update, not per second: 0.03 with 0.002 lasts about 15 updates. It must be
    // positive for the shake to end.
    if (shakeIntensity <= 0) {
        t->setLocalPosition(originPosition);
        t->setLocalRotation(originRotation);
        shaking = false;
        return;
    }
    // A random point inside the unit sphere.
    eng::Vec3 p;
    do {
        p = eng::Vec3(eng::Random::range(-1.0f, 1.0f), eng::Random::range(-1.0f, 1.0f), eng::Random::range(-1.0f, 1.0f));
    } while (glm::dot(p, p) > 1.0f);
    t->setLocalPosition(originPosition + p * shakeIntensity);
    auto jitter = [this] { return eng::Random::range(-shakeIntensity, shakeIntensity) * 0.2f; };
    eng::Quat q = originRotation;
    q.x += jitter();
    q.y += jitter();
    q.z += jitter();
    q.w += jitter();
    // The jitter changes the quaternion's length, and a rotation needs unit length.
    t->setLocalRotation(glm::normalize(q));
    shakeIntensity -= shakeDecay;
}

void CameraShake::vibrate() {
    GameControll* gc = GameControll::gameControll.get();
    // Without a level controller the pulse is allowed.
    if (gc && !gc->VibroEnable()) return;
    vibrateNoCheck();
}

void CameraShake::vibrateNoCheck() {
    // The haptics facility is optional on a device; losing a pulse is harmless.
    try {
        eng::Platform::vibrate();
    } catch (const std::exception& e) {
        eng::Debug::logWarning(std::string("CameraShake: haptic pulse failed: ") + e.what());
    }
}
