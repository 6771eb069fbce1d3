#pragma once
// Shakes the main camera for a few frames and gives a short haptic pulse on
// hits, kills and explosions. A shake started during another keeps the pose
// from before the first, so the camera always comes back to where it was.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/core/SessionShake.h"

namespace eng {
class Transform;
}

class CameraShake : public eng::Component, public SessionShake {
public:
    float shakeDecayStart = 0.002f;
    float shakeIntensityStart = 0.03f;
    float shakeDecay = 0;
    float shakeIntensity = 0;
    eng::Vec3 originPosition{0};
    eng::Quat originRotation{1, 0, 0, 0};
    bool shaking = false;

    void Shake() override;
    void vibrate() override;
    void vibrateNoCheck();
    // The shake of the main camera, when it has one.
    static CameraShake* onMainCamera();

    void onEnable() override;
    void update() override;

private:
    eng::Ref<eng::Transform> transformAtOrigin;
};
