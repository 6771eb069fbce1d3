// The sniper level scenes: generated from their recipes, carrying what a
// sniper level needs, every bandit in reach of the rifle, and each teaching
// its own lesson.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/actors/BanditBase.h"
#include "game/actors/CivilBase.h"
#include "game/core/GameControll.h"
#include "game/core/GameSetting.h"
#include "game/core/GameSettingWeapon.h"
#include "game/core/Save.h"
#include "game/core/SaveFile.h"
#include "game/dev/BotAim.h"
#include "game/dev/BotSight.h"
#include "game/player/CameraControll.h"
#include "game/ui/level/MainUI.h"
#include "support/EngineTest.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

Json readJson(const fs::path& file) { return Json::parse(test::readFile(file.string()), nullptr, false); }

std::vector<BanditBase*> bandits() {
    eng::GameObject* enemy = eng::GameObject::find("Level_objects")->findChild("enemy");
    return enemy ? enemy->getComponentsInChildren<BanditBase>() : std::vector<BanditBase*>{};
}

std::vector<CivilBase*> civilians() {
    eng::GameObject* enemy = eng::GameObject::find("Level_objects")->findChild("enemy");
    return enemy ? enemy->getComponentsInChildren<CivilBase>() : std::vector<CivilBase*>{};
}

std::set<BanditBase::WeaponFamily> families() {
    std::set<BanditBase::WeaponFamily> out;
    for (BanditBase* b : bandits()) out.insert(b->weaponFamily());
    return out;
}

struct LevelCase {
    std::string scene;
    int minFamilies;
    bool walkers;      // some bandits walk a relax path
    bool coverPoint;   // some attack path holds a cover point
    int minCivilians;
};

class LevelScene : public test::EngineTest, public ::testing::WithParamInterface<LevelCase> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(eng::SceneManager::loadSceneNow(GetParam().scene));
        frames(2);
    }
};

TEST_P(LevelScene, IsWhatItsRecipeGenerates) {
    fs::path tool = fs::path(MARKSMAN_EXECUTABLE).parent_path() / "levelgen";
    if (!fs::exists(tool)) GTEST_SKIP() << "levelgen is not built next to marksman";
    fs::path content = fs::path(MARKSMAN_CONTENT_DIR);
    fs::path out = fs::path(dataDir()) / (GetParam().scene + ".scene.json");
    std::string command = tool.string() + " " + (content / "recipes" / (GetParam().scene + ".json")).string() + " " +
                          out.string();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(readJson(out), readJson(content / "scenes" / (GetParam().scene + ".scene.json")))
        << "regenerate the scene with levelgen after changing its recipe";
}

TEST_P(LevelScene, CarriesWhatASniperLevelNeeds) {
    EXPECT_TRUE(GameControll::gameControll);
    EXPECT_TRUE(GameSetting::gameSetting);
    EXPECT_TRUE(eng::GameObject::find("settings")->getComponent<GameSettingWeapon>());
    EXPECT_TRUE(MainUI::mainUI);
    eng::Camera* cam = eng::Camera::main();
    ASSERT_TRUE(cam);
    EXPECT_TRUE(cam->gameObject().getComponent<CameraControll>());
    EXPECT_TRUE(eng::GameObject::findWithTag("Player"));
    EXPECT_TRUE(eng::GameObject::find("Directional Light"));
    const Json& settings = eng::SceneManager::activeSceneSettings();
    EXPECT_TRUE(settings.value("fog", false));
    EXPECT_TRUE(settings.contains("skyTopColor"));
    eng::GameObject* wall = eng::GameObject::find("wallCollider");
    ASSERT_TRUE(wall);
    EXPECT_GT(wall->transform().childCount(), 0);
    EXPECT_GE(bandits().size(), 4u);
    EXPECT_LE(bandits().size(), 8u);
    EXPECT_GE(int(families().size()), GetParam().minFamilies);
    EXPECT_GE(int(civilians().size()), GetParam().minCivilians);
}

// In reach of the rifle from the firing position: near enough, in a clear
// line and inside the look limits.
void expectInReachOfTheRifle(BanditBase* b) {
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

TEST_P(LevelScene, EveryBanditIsInReachOfTheRifle) {
    for (BanditBase* b : bandits()) expectInReachOfTheRifle(b);
}

// From the second pass through the contracts level 4 adds its rooftop sniper.
class SecondPassLevel : public test::EngineTest {};

TEST_F(SecondPassLevel, TheRooftopSniperOfLevelFourIsInReachToo) {
    Save save;
    save.currConstact = GameSetting::MaxLevelContracts + 1;
    save.currLevel = 4;
    ASSERT_TRUE(SaveFile::write(save));
    ASSERT_TRUE(eng::SceneManager::loadSceneNow("level_4"));
    frames(2);
    eng::GameObject* sniper = eng::GameObject::find("Sniper_warehouse");
    ASSERT_TRUE(sniper);
    expectInReachOfTheRifle(sniper->getComponent<BanditBase>());
}

TEST_P(LevelScene, TeachesItsLesson) {
    bool walkers = false, cover = false;
    for (BanditBase* b : bandits()) {
        walkers |= b->banditRelaxType == BanditBase::relaxType::walk;
        if (eng::GameObject* path = b->wayPointsAttempt.get())
            for (eng::Transform* point : path->transform().children()) {
                const std::string& n = point->gameObject().name();
                cover |= n.find("cl") != std::string::npos || n.find("cr") != std::string::npos;
            }
    }
    EXPECT_EQ(walkers, GetParam().walkers);
    EXPECT_EQ(cover, GetParam().coverPoint);
}

INSTANTIATE_TEST_SUITE_P(FirstContract, LevelScene,
                         ::testing::Values(LevelCase{"level_1", 2, false, false, 1},
                                           LevelCase{"level_2", 3, true, true, 2},
                                           LevelCase{"level_3", 3, true, true, 3},
                                           LevelCase{"level_4", 3, true, true, 2},
                                           LevelCase{"level_5", 3, false, false, 2},
                                           LevelCase{"level_6", 3, false, false, 2}),
                         [](const auto& info) { return info.param.scene; });

// The police the wanted level keeps are enemies like any other: on foot
// from wanted level 2, seated in their car from 4, armoured from 8.
struct PoliceCase {
    int wanted;
    int officers;
    int seated;
    int armoured;
};

class LevelPolice : public test::EngineTest,
                    public ::testing::WithParamInterface<std::tuple<std::string, PoliceCase>> {};

TEST_P(LevelPolice, KeepsTheOfficersOfTheWantedLevelAllInReach) {
    const auto& [scene, c] = GetParam();
    Save save;
    save.currStarCops = c.wanted;
    ASSERT_TRUE(SaveFile::write(save));
    ASSERT_TRUE(eng::SceneManager::loadSceneNow(scene));
    frames(2);
    eng::GameObject* cops = eng::GameObject::find("Level_objects")->findChild("enemy/cops_helper");
    if (c.officers == 0) {
        EXPECT_FALSE(cops);
        return;
    }
    ASSERT_TRUE(cops) << scene << " has no police group";
    int seated = 0, armoured = 0;
    std::vector<BanditBase*> officers = cops->getComponentsInChildren<BanditBase>();
    for (BanditBase* b : officers) {
        seated += b->transform().parent() != &cops->transform();
        armoured += b->twiseShow;
        expectInReachOfTheRifle(b);
    }
    EXPECT_EQ(int(officers.size()), c.officers);
    EXPECT_EQ(seated, c.seated);
    EXPECT_EQ(armoured, c.armoured);
    EXPECT_EQ(GameControll::gameControll->BanditAll(), int(bandits().size()));
}

INSTANTIATE_TEST_SUITE_P(FirstContracts, LevelPolice,
                         ::testing::Combine(::testing::Values("level_1", "level_2", "level_3", "level_4", "level_5"),
                                            ::testing::Values(PoliceCase{3, 1, 0, 0}, PoliceCase{10, 3, 2, 2})),
                         [](const auto& info) {
                             return std::get<0>(info.param) + "_wanted_" +
                                    std::to_string(std::get<1>(info.param).wanted);
                         });

// Three keys within the first two contracts' sniper levels, so the first
// chest room opens early in the second contract.
TEST(LevelScenes, KeyCarriersOfferThreeKeysByTheDepot) {
    const std::vector<std::pair<std::string, int>> carriers = {
        {"level_1", 0}, {"level_2", 1}, {"level_3", 1}, {"level_4", 0}, {"level_5", 1}};
    for (const auto& [level, expected] : carriers) {
        Json recipe = readJson(fs::path(MARKSMAN_CONTENT_DIR) / "recipes" / (level + ".json"));
        int keys = 0;
        for (const Json& b : recipe["bandits"]) keys += b.value("fields", Json::object()).value("haveKey", false);
        EXPECT_EQ(keys, expected) << level;
    }
}

TEST(LevelScenes, EachLevelHasItsOwnLook) {
    std::set<std::string> skies, grounds;
    for (const char* level : {"level_1", "level_2", "level_3", "level_4"}) {
        Json scene = readJson(fs::path(MARKSMAN_CONTENT_DIR) / "scenes" / (std::string(level) + ".scene.json"));
        skies.insert(scene["settings"]["skyTopColor"].dump());
        grounds.insert(scene["settings"]["fogColor"].dump());
    }
    EXPECT_EQ(skies.size(), 4u);
    EXPECT_EQ(grounds.size(), 4u);
}

}  // namespace
