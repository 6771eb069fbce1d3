#pragma once
// The autoplay bot's judgement in a gun level: which bandit to turn to (the
// nearest living one, preferring those in clear sight) and how far to drag
// the finger that holds the trigger so the gun turns onto it. The gun turns
// its rig directly by the drag, so there is no look target to lead.
#include "engine/core/Math.h"

class BanditBase;
class CameraControllFPS;

namespace bot {

class BotGunner {
public:
    // The gun camera of the running level when a press would fire it, or nullptr.
    static CameraControllFPS* readyGun();
    // The nearest living bandit in clear sight, else the nearest living one.
    static BanditBase* nearest(const eng::Vec3& eye);
    // Pixels to move the finger this frame to bring the gun onto `point`;
    // `error` is the degrees still between the view and the point.
    static eng::Vec2 travel(const CameraControllFPS& gun, const eng::Vec3& point, float& error);
};

}  // namespace bot
