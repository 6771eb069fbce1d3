#pragma once
// Whether a bandit of the running sniper level can be hit from the firing
// position: near enough for the rifle's bullet, in a clear line and inside
// the look limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/actors/BanditBase.h"
#include "game/core/GameSetting.h"
#include "game/dev/BotAim.h"
#include "game/dev/BotSight.h"
#include "game/player/CameraControll.h"

namespace test {

inline void expectInReachOfTheRifle(BanditBase* b) {
    CameraControll* rifle = eng::Camera::main()->gameObject().getComponent<CameraControll>();
    ASSERT_TRUE(rifle && rifle->immOperator());
    const eng::Transform* frame = rifle->immOperator()->transform().parent();
    const GameSetting& s = *GameSetting::gameSetting;
    eng::Vec3 eye = rifle->transform().position();
    bot::BotSight sight;
    eng::Vec3 to = bot::BotSight::aimPoint(*b) - eye;
    float distance = glm::length(to);
    // The rifle's bullet lives one second at 100 units a second.
    EXPECT_LT(distance, 90.0f) << b->gameObject().name();
    EXPECT_EQ(sight.lineOfFire(eye, to / distance, distance, b), bot::LineOfFire::clear) << b->gameObject().name();
    bot::LookAngles a = bot::anglesOf(to, frame);
    EXPECT_GE(a.yaw, s.limitLEFT) << b->gameObject().name();
    EXPECT_LE(a.yaw, s.limitRIGHT) << b->gameObject().name();
    EXPECT_LE(std::abs(a.pitch), std::max(std::abs(s.limitTOP), std::abs(s.limitDOWN)) - 1.0f)
        << b->gameObject().name();
}

}  // namespace test
