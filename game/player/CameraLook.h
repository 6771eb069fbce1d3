#pragma once
// Turning a camera rig by a drag within its look limits, the same for the
// sniper camera and the gun camera.
namespace eng {
class Transform;
}

class CameraLook {
public:
    // Around the world's up axis by `amount` degrees a second; the yaw stays
    // within [left, right].
    static void turnHorizontal(eng::Transform& t, float amount, float left, float right);
    // Around the rig's right axis. The two limits are taken in either order:
    // the defaults put the upper look limit (a negative pitch) in `down`.
    static void turnVertical(eng::Transform& t, float amount, float top, float down);
};
