#pragma once
// The thumb arithmetic of the autoplay bot. The rifle turns its look target
// by the finger's travel (in 1/1080ths of the screen width) times the look
// sensitivity times the frame time, so the travel that closes an aiming
// error is the error divided by sensitivity × frame time.
#include "engine/core/Math.h"

namespace eng {
class Transform;
}

namespace bot {

// Yaw and pitch in degrees; yaw positive to the right, pitch positive down.
struct LookAngles {
    float yaw = 0;
    float pitch = 0;
};

// The angles of a world direction seen from a frame (nullptr: the world).
LookAngles anglesOf(const eng::Vec3& worldDirection, const eng::Transform* frame);
// The smallest signed difference to - from, in (-180, 180].
float angleDelta(float from, float to);
// Pixels to move the finger so the look target turns by the given angles.
eng::Vec2 fingerTravel(LookAngles turn, float sensitivity, float frameTime, int screenWidth);

}  // namespace bot
