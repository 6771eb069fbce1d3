// What a shot shows on the shipped first level, played by the autoplay bot:
// the rifle's flash in the middle of the scope's lens, and a spark beside the
// blood where the bullet strikes a body.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ComponentList.h"
#include "engine/render/ParticleSystem.h"
#include "game/dev/AutoplayBot.h"
#include "support/EngineTest.h"

namespace {

class ShotEffects : public test::EngineTest {};

eng::ParticleSystem* playing(const std::string& objectName) {
    for (eng::ParticleSystem* p : eng::ComponentList<eng::ParticleSystem>::items())
        if (p->gameObject().name() == objectName && p->gameObject().activeInHierarchy() && p->particleCount() > 0)
            return p;
    return nullptr;
}

TEST_F(ShotEffects, TheFirstShotFlashesInTheLensAndTheHitSparks) {
    eng::GameObject* go = eng::createObject("AutoplayBot");
    go->addComponent<AutoplayBot>();
    eng::dontDestroyOnLoad(go);
    ASSERT_TRUE(eng::SceneManager::loadSceneNow("level_1"));

    eng::ParticleSystem* flash = nullptr;
    for (int f = 0; f < 600 && !flash; ++f) {
        frames(1);
        flash = playing("Muzzle_flash(Clone)");
    }
    ASSERT_TRUE(flash) << "no muzzle flash within ten seconds of play";
    eng::Camera* cam = eng::Camera::main();
    ASSERT_TRUE(cam);
    const eng::Vec3 s = cam->worldToScreenPoint(flash->transform().position());
    EXPECT_GT(s.z, 0) << "in front of the lens";
    // Inside the lens (a circle nearly the screen's height), under the cross-hair as a muzzle is.
    const float h = float(eng::Screen::height());
    const float dx = s.x - float(eng::Screen::width()) / 2, dy = s.y - h / 2;
    EXPECT_LT(std::sqrt(dx * dx + dy * dy), 0.45f * h) << s.x << ", " << s.y;
    EXPECT_LT(s.y, h / 2) << "screen y runs up: below the middle";
    EXPECT_TRUE(flash->drawnInWorld);
    // Gone a moment later: a flash, not a lamp.
    frames(20);
    EXPECT_FALSE(playing("Muzzle_flash(Clone)"));

    // The bot's bullets find a bandit soon after.
    bool spark = false;
    for (int f = 0; f < 900 && !spark; ++f) {
        frames(1);
        spark = playing("Spark") != nullptr;
    }
    EXPECT_TRUE(spark) << "no spark where a bullet struck a body";
}

}  // namespace
