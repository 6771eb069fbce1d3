/*
 * Turns directions into yaw and pitch, and angle errors into finger pixels. A caller takes
 * anglesOf for the present and the wanted direction in one shared frame, subtracts them axis by
 * axis with angleDelta, and hands the result to fingerTravel. Nothing is stored between calls.
 */
#include "game/dev/BotAim.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace bot {

namespace {
constexpr float kAdaptiveWidth = 1080.0f;
constexpr float kRadToDeg = 57.29577951308232f;
}  // namespace

LookAngles anglesOf(const eng::Vec3& worldDirection, const eng::Transform* frame) {
    eng::Vec3 d = worldDirection;
    if (frame) d = glm::inverse(frame->rotation()) * d;
    float len = glm::length(d);
    // A direction with no length has no angles; zeros come back instead of a division by zero.
    if (len < 1e-6f) return {};
    d /= len;
    LookAngles a;
    a.yaw = std::atan2(d.x, d.z) * kRadToDeg;
    a.pitch = -std::asin(std::clamp(d.y, -1.0f, 1.0f)) * kRadToDeg;
    return a;
}

float angleDelta(float from, float to) {
    // From 170 to -170 the raw difference is -340, and adding 360 gives 20, the short way across
    // the seam.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

eng::Vec2 fingerTravel(LookAngles turn, float sensitivity, float frameTime, int screenWidth) {
    // The floor keeps a frame time of zero from dividing by zero.
    float perAdaptiveUnit = std::max(1e-4f, sensitivity * frameTime);
    float toPixels = float(std::max(1, screenWidth)) / kAdaptiveWidth;
    // Dragging right turns right; dragging up tilts up (pitch goes down).
    return {turn.yaw / perAdaptiveUnit * toPixels, -turn.pitch / perAdaptiveUnit * toPixels};
}

}  // namespace bot
