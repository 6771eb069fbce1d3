// The gun levels' scenes: generated from their recipes, carrying the
// first-person gun instead of the rifle, the gun-level win window, and
// every bandit in reach of the gun from where the hero stands.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/actors/BanditBase.h"
#include "game/core/GameControll.h"
#include "game/core/GameSetting.h"
#include "game/dev/BotAim.h"
#include "game/dev/BotSight.h"
#include "game/player/BulletTrailEffectTommyGan.h"
#include "game/player/CameraControll.h"
#include "game/player/CameraControllFPS.h"
#include "game/player/HeroController.h"
#include "game/ui/level/MainUI.h"
#include "game/ui/level/VicrotyUIFPS.h"
#include "support/EngineTest.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Runs each test once per scene name. SetUp loads that scene for real, and the tests then read
// what it built through the level's singletons and the components on the main camera. Nothing is
// fired here: reach is judged by geometry alone.
class GunLevelScene : public test::EngineTest, public ::testing::WithParamInterface<std::string> {
protected:
    // A fatal failure here makes gtest skip the test body, so the tests can count on a loaded
    // scene that has run two frames.
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(eng::SceneManager::loadSceneNow(GetParam()));
        frames(2);
    }
    // Searches the scene anew on each call and expects Level_objects/enemy to exist.
    static std::vector<BanditBase*> bandits() {
        return eng::GameObject::find("Level_objects")->findChild("enemy")->getComponentsInChildren<BanditBase>();
    }
};

// Generates the scene again into the test's data folder and compares it with the shipped one, so a
// hand edit of either the recipe or the scene fails.
TEST_P(GunLevelScene, IsWhatItsRecipeGenerates) {
    fs::path tool = fs::path(MARKSMAN_EXECUTABLE).parent_path() / "levelgen";
    if (!fs::exists(tool)) GTEST_SKIP() << "levelgen is not built next to marksman";
    fs::path content = fs::path(MARKSMAN_CONTENT_DIR);
    fs::path out = fs::path(dataDir()) / (GetParam() + ".scene.json");
    std::string command =
        tool.string() + " " + (content / "recipes" / (GetParam() + ".json")).string() + " " + out.string();
    // Fatal, because without a successful run there is no output worth comparing.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // Comparing parsed JSON ignores white space and key order. With exceptions off, a malformed
    // file gives a discarded value instead of throwing.
    auto read = [](const fs::path& f) { return Json::parse(test::readFile(f.string()), nullptr, false); };
    EXPECT_EQ(read(out), read(content / "scenes" / (GetParam() + ".scene.json")))
        << "regenerate the scene with levelgen after changing its recipe";
}

TEST_P(GunLevelScene, CarriesTheGunInsteadOfTheRifle) {
    GameControll* gc = GameControll::gameControll.get();
    ASSERT_TRUE(gc);
    EXPECT_TRUE(gc->isTommyGanLevel);
    eng::Camera* cam = eng::Camera::main();
    ASSERT_TRUE(cam);
    CameraControllFPS* gun = cam->gameObject().getComponent<CameraControllFPS>();
    ASSERT_TRUE(gun);
    EXPECT_FALSE(cam->gameObject().getComponent<CameraControll>());
    HeroController* hero = gun->hero();
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->gameObject().tag(), "Player");
    EXPECT_TRUE(hero->gameObject().findChild("Tommy_hands/Tommy/avtomat/startTrail"));
    EXPECT_EQ(hero->countAmo(), 50);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(gun->trail(i));
        EXPECT_TRUE(gun->trail(i)->getComponent<BulletTrailEffectTommyGan>());
        EXPECT_FALSE(gun->trail(i)->activeSelf()) << "tracers wait in the pool";
    }
    MainUI* hud = MainUI::mainUI.get();
    ASSERT_TRUE(hud && hud->currentWinWindow());
    EXPECT_TRUE(hud->currentWinWindow()->getComponent<VicrotyUIFPS>());
    EXPECT_TRUE(hud->crossPistol() && hud->crossPistol()->activeSelf());
    EXPECT_GE(bandits().size(), 4u);
    EXPECT_LE(bandits().size(), 8u);
}

// Angles are taken in the frame of the rig's parent, because the yaw limits are relative to it and
// the rig itself turns with the aim.
TEST_P(GunLevelScene, EveryBanditIsInReachOfTheGun) {
    CameraControllFPS* gun = eng::Camera::main()->gameObject().getComponent<CameraControllFPS>();
    ASSERT_TRUE(gun && gun->operatorObject());
    const eng::Transform* frame = gun->operatorObject()->transform().parent();
    const GameSetting& s = *GameSetting::gameSetting;
    const eng::Vec3 eye = gun->transform().position();
    bot::BotSight sight;
    for (BanditBase* b : bandits()) {
        eng::Vec3 to = bot::BotSight::aimPoint(*b) - eye;
        // Kept apart from the direction, since lineOfFire takes a unit vector and a length.
        float distance = glm::length(to);
        // A close street fight, well inside the gun's 350 m ray.
        EXPECT_LT(distance, 60.0f) << b->gameObject().name();
        EXPECT_EQ(sight.lineOfFire(eye, to / distance, distance, b), bot::LineOfFire::clear) << b->gameObject().name();
        bot::LookAngles a = bot::anglesOf(to, frame);
        EXPECT_GE(a.yaw, s.limitLEFT) << b->gameObject().name();
        EXPECT_LE(a.yaw, s.limitRIGHT) << b->gameObject().name();
        // Only the size of the pitch counts, against the larger limit less one degree of margin.
        // Limits of 20 and -30, for instance, would allow up to 29 either way.
        EXPECT_LE(std::abs(a.pitch), std::max(std::abs(s.limitTOP), std::abs(s.limitDOWN)) - 1.0f)
            << b->gameObject().name();
    }
}

// The scene name doubles as the test name suffix, which gtest limits to letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Gun, GunLevelScene, ::testing::Values("level_7", "level_36", "level_44"), [](const auto& info) { return info.param; });

}  // namespace
