#pragma once
// How the sniper rifle's look target must turn to bring the camera onto a
// point: the rig follows the look target, and the camera may sit turned on
// the rig (recoil), so the look target goes where the camera must end up.
// The autoplay bot and the page's probe both steer by it.
#include "engine/core/Math.h"
#include "game/dev/BotAim.h"

class CameraControll;

namespace eng {
class GameObject;
}

namespace bot {

class BotSight;

class BotRifleAim {
public:
    // The turn of the look target; `cameraError` gets how far (degrees) the camera looks from `point` now.
    static LookAngles turn(const CameraControll& rifle, const eng::Vec3& point, float& cameraError);
    // The look sensitivity the rifle turns with in its present state (idle or through the scope).
    static float sensitivity(const CameraControll& rifle);
    // Where to aim from `eye` so the bullet meets the target's chest, led by
    // how the sight saw it move.
    static eng::Vec3 leadPoint(const BotSight& sight, const eng::GameObject& target, const eng::Vec3& eye);
    // How near (degrees) the camera must look to a chest `distance` away to hit it.
    static float scopeTolerance(float distance);
};

}  // namespace bot
