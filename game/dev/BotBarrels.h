#pragma once
// The bot's eye for explosive barrels: a barrel is worth a bullet when its
// blast, with the barrels it sets off, takes two or more living bandits and
// no civilian, and the rifle has a clear line to it.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class BanditBase;
class Barrel_explosiv;

namespace bot {

class BotBarrels {
public:
    static constexpr int kWorthBandits = 2;

    struct Choice {
        Barrel_explosiv* barrel = nullptr;
        BanditBase* victim = nullptr;  // one of the bandits it takes
        int bandits = 0;
    };

    // The barrel taking the most bandits from `eye`, if one takes enough.
    Choice pick(const eng::Vec3& eye, float now) const;
    // Leave a barrel alone for a while (the rifle could not reach it).
    void skip(const Barrel_explosiv& barrel, float until);

    // The living bandits and civilians the blast of `barrel` and its chain would take.
    static void victims(const Barrel_explosiv& barrel, std::vector<BanditBase*>& bandits, int& civilians);
    static eng::Vec3 aimPoint(const Barrel_explosiv& barrel);
    // A hero bullet from `eye` along `direction` would reach the barrel.
    static bool lineMeets(const eng::Vec3& eye, const eng::Vec3& direction, const Barrel_explosiv& barrel);

private:
    struct Skipped {
        eng::Ref<Barrel_explosiv> barrel;
        float until;
    };
    std::vector<Skipped> skipped_;
};

}  // namespace bot
