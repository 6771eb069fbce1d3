/*
 * Turns a transform by a frame-scaled angle, then rewrites its local Euler angles with yaw or
 * pitch clamped and roll set to zero.
 */
#include "game/player/CameraLook.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace {

// Wraps an angle to above -180 and up to 180, so it can be compared with negative limits: 350
// becomes -10.
float signedDegrees(float a) {
    a = std::fmod(a, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a <= -180.0f) a += 360.0f;
    return a;
}

}  // namespace

void CameraLook::turnHorizontal(eng::Transform& t, float amount, float left, float right) {
    t.rotateAround(t.position(), eng::math::up(), -(eng::Time::deltaTime() * amount));
    const eng::Vec3 e = t.localEulerAngles();
    t.setLocalRotation(eng::math::euler(e.x, std::clamp(signedDegrees(e.y), left, right), 0));
}

void CameraLook::turnVertical(eng::Transform& t, float amount, float top, float down) {
    t.rotateAround(t.position(), t.right(), -(eng::Time::deltaTime() * amount));
    const eng::Vec3 e = t.localEulerAngles();
    const float pitch = std::clamp(signedDegrees(e.x), std::min(top, down), std::max(top, down));
    t.setLocalRotation(eng::math::euler(pitch, e.y, 0));
}
