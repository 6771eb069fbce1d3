// The police and the keys of the sniper levels: the officers the wanted
// level keeps are all in reach of the rifle, and the key carriers offer the
// first chest room early. (What every level carries and that the bot wins it
// is the campaign harness, test_campaign_levels.)
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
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
#include "game/core/Save.h"
#include "game/core/SaveFile.h"
#include "game/dev/BotAim.h"
#include "game/dev/BotSight.h"
#include "game/player/CameraControll.h"
#include "support/EngineTest.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

Json readJson(const fs::path& file) { return Json::parse(test::readFile(file.string()), nullptr, false); }

std::vector<BanditBase*> bandits() {
    eng::GameObject* enemy = eng::GameObject::find("Level_objects")->findChild("enemy");
    return enemy ? enemy->getComponentsInChildren<BanditBase>() : std::vector<BanditBase*>{};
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
    // The congressman counts among the enemies to kill.
    int congressmen = 0;
    for (CivilBase* c : eng::GameObject::find("Level_objects")->findChild("enemy")->getComponentsInChildren<CivilBase>())
        congressmen += c->isCongressman();
    EXPECT_EQ(GameControll::gameControll->BanditAll(), int(bandits().size()) + congressmen);
}

// Every sniper level whose recipe places a police group.
std::vector<std::string> policeLevels() {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(fs::path(MARKSMAN_CONTENT_DIR) / "recipes", ec)) {
        const std::string name = e.path().stem().string();
        if (e.path().extension() != ".json" || name.rfind("level_", 0) != 0) continue;
        Json recipe = readJson(e.path());
        if (!recipe.is_object() || !recipe.contains("police")) continue;
        if (recipe["level"].value("hero", "") != "prefab/Player/Hero_rig") continue;
        out.push_back(name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

INSTANTIATE_TEST_SUITE_P(Campaign, LevelPolice,
                         ::testing::Combine(::testing::ValuesIn(policeLevels()),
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

}  // namespace
