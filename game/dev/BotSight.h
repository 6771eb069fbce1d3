#pragma once
// What the autoplay bot sees from the firing position: the living bandits
// it has a clear line to, how fast each one moves (from where it was seen
// last frame), and whether a civilian stands in the line of fire.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class BanditBase;

namespace bot {

enum class LineOfFire { clear, civilian, blocked };

class BotSight {
public:
    // Once a frame: where every living bandit is and how it moves.
    void observe(float now);
    void forget() { tracks_.clear(); }

    // The visible living bandit closest to the view direction (an enemy
    // sniper before anyone else), or nullptr.
    BanditBase* pick(const eng::Vec3& eye, const eng::Vec3& view, float now) const;
    // Where to aim so that a bullet flying `bulletSpeed` units a second, and
    // leaving `latency` seconds from now, meets it.
    eng::Vec3 leadPoint(const BanditBase& bandit, const eng::Vec3& eye, float bulletSpeed, float latency) const;
    // What a bullet from `eye` along `direction` would meet first.
    LineOfFire lineOfFire(const eng::Vec3& eye, const eng::Vec3& direction, float distance,
                          const BanditBase* target) const;
    // Leave a bandit alone for a while (out of reach, or hidden by a civilian).
    void skip(const BanditBase& bandit, float until);

    static eng::Vec3 aimPoint(const BanditBase& bandit);

private:
    struct Track {
        eng::Ref<BanditBase> bandit;
        eng::Vec3 last{0};
        eng::Vec3 velocity{0};
        float seenAt = 0;
        float skipUntil = -1;
    };
    const Track* find(const BanditBase& bandit) const;
    std::vector<Track> tracks_;
};

}  // namespace bot
