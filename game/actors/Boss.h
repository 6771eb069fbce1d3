#pragma once
// The bandit at the end of a contract: its own health, one of four faces, a
// weapon in each hand and a taller health bar. It tells the level controller
// that this is a boss level, so the win window is the boss one.
#include <cstdint>
#include <string>

#include "game/actors/BanditBase.h"

class Boss : public BanditBase {
public:
    enum class WeaponTypeEnum : int32_t { tommigan = 0, pistol = 1 };
    enum class FaceTypeEnum : int32_t { one = 0, two = 1, three = 2, four = 3 };

    int bossHP = 200;
    WeaponTypeEnum weaponType = WeaponTypeEnum::pistol;
    FaceTypeEnum faceType = FaceTypeEnum::one;

    void setUp() override;
    // Animation event: the left-hand weapon fires.
    void effectShotLeft() { effectShotPlay(true); }

    // The alarm animation of the weapons in its hands.
    std::string bossWeaponState() const;
    int bossFaceType() const override { return int(faceType); }
};
