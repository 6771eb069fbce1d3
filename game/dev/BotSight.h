#pragma once
// What the autoplay bot sees from the firing position: the living targets
// (bandits and the congressman) it has a clear line to, how fast each one
// moves (from where it was seen last frame), and whether a civilian stands
// in the line of fire.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/dev/BotTargets.h"

class BanditBase;

namespace eng {
class Component;
class GameObject;
}  // namespace eng

namespace bot {

enum class LineOfFire { clear, civilian, blocked };

class BotSight {
public:
    // Once a frame: where every living target is and how it moves.
    void observe(float now);
    void forget() { tracks_.clear(); }

    // The visible living target closest to the view direction (an enemy
    // sniper before anyone else), or nullptr.
    eng::GameObject* pick(const eng::Vec3& eye, const eng::Vec3& view, float now) const;
    // Where to aim so that a bullet flying `bulletSpeed` units a second, and
    // leaving `latency` seconds from now, meets it.
    eng::Vec3 leadPoint(const eng::GameObject& target, const eng::Vec3& eye, float bulletSpeed, float latency) const;
    // What a bullet from `eye` along `direction` would meet first; with a
    // `target` (any part of it) the aim point itself counts as clear.
    LineOfFire lineOfFire(const eng::Vec3& eye, const eng::Vec3& direction, float distance,
                          const eng::Component* target) const;
    // Leave a target alone for a while (out of reach, or hidden by a civilian).
    void skip(const eng::GameObject& target, float until);

    static eng::Vec3 aimPoint(const BanditBase& bandit);

private:
    struct Track {
        eng::Ref<eng::GameObject> target;
        eng::Vec3 last{0};
        eng::Vec3 velocity{0};
        float seenAt = 0;
        float skipUntil = -1;
    };
    const Track* find(const eng::GameObject& target) const;
    std::vector<Track> tracks_;
    // The frame's look, kept so that observing allocates nothing.
    std::vector<BotTargets::Found> seen_;
    std::vector<BotTargets::Found> fresh_;
};

}  // namespace bot
