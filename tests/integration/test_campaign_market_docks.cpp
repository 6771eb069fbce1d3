// What each level of the market and docks contracts teaches, on the shipped
// scenes: enemy snipers that stay on the first pass from the third contract
// on, lookouts on roofs, key carriers, drums to shoot, the kinds of civilians
// in the crowd and which boss closes each contract; and the look limits
// tighten as the third contract goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/actors/BanditBase.h"
#include "game/actors/Boss.h"
#include "game/actors/CivilBase.h"
#include "game/actors/Sniper.h"
#include "game/core/Save.h"
#include "game/core/SaveFile.h"
#include "game/props/Barrel_explosiv.h"
#include "support/EngineTest.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

struct Lesson {
    std::string scene;
    int snipers;
    int roofShooters;  // bandits other than snipers standing on a roof
    int keys;
    int drums;         // barrels that blow up (not the empty ones)
    std::set<std::string> civilians;
    int bossFace;      // -1: no boss
};

std::string kindOf(const CivilBase& c) {
    using R = CivilBase::CivilRelaxType;
    using I = CivilBase::IdleTypeEnum;
    if (c.civilType == R::cargo_loop || c.civilType == R::cargo_noLoop) return "cargo";
    if (c.civilType == R::civil_walk) return "walk";
    switch (c.idleType) {
        case I::fan: return "fan";
        case I::vote: return "vote";
        case I::idle: return "idle";
        case I::streeamer: return "protest";
        case I::talk: return "talk";
        case I::smoke: return "smoke";
        case I::sit_idle: return "sit";
    }
    return "?";
}

class MarketAndDocksLevel : public test::EngineTest, public ::testing::WithParamInterface<Lesson> {};

TEST_P(MarketAndDocksLevel, TeachesItsLesson) {
    const Lesson& l = GetParam();
    // The first pass through the third contract, where second-pass snipers would be removed.
    Save save;
    save.currConstact = 3;
    save.currLevel = 12;
    ASSERT_TRUE(SaveFile::write(save));
    ASSERT_TRUE(eng::SceneManager::loadSceneNow(l.scene));
    frames(2);
    eng::GameObject* enemy = eng::GameObject::find("Level_objects")->findChild("enemy");
    ASSERT_TRUE(enemy);
    int snipers = 0, roof = 0, keys = 0, face = -1;
    for (BanditBase* b : enemy->getComponentsInChildren<BanditBase>()) {
        const bool sniper = dynamic_cast<Sniper*>(b) != nullptr;
        snipers += sniper;
        roof += !sniper && b->transform().position().y > 3.0f;
        keys += b->haveKey;
        if (auto* boss = dynamic_cast<Boss*>(b)) face = boss->bossFaceType();
    }
    std::set<std::string> kinds;
    for (CivilBase* c : enemy->getComponentsInChildren<CivilBase>()) kinds.insert(kindOf(*c));
    int drums = 0;
    for (Barrel_explosiv* b : eng::findObjectsOfType<Barrel_explosiv>()) drums += !b->doNotInteract;
    EXPECT_EQ(snipers, l.snipers);
    EXPECT_EQ(roof, l.roofShooters);
    EXPECT_EQ(keys, l.keys);
    EXPECT_EQ(drums, l.drums);
    EXPECT_EQ(kinds, l.civilians);
    EXPECT_EQ(face, l.bossFace);
}

constexpr int kFaceThree = int(Boss::FaceTypeEnum::three), kFaceFour = int(Boss::FaceTypeEnum::four);

INSTANTIATE_TEST_SUITE_P(
    Campaign, MarketAndDocksLevel,
    ::testing::Values(
        Lesson{"level_8", 0, 1, 1, 0, {"talk", "cargo", "sit", "idle", "walk", "smoke"}, -1},
        Lesson{"level_9", 0, 1, 1, 1, {"cargo", "idle", "talk", "sit", "walk"}, kFaceFour},
        Lesson{"level_10", 1, 0, 0, 0, {"cargo", "smoke", "walk"}, -1},
        Lesson{"level_11", 0, 1, 1, 0, {"talk", "sit", "smoke", "cargo", "walk"}, -1},
        Lesson{"level_12", 0, 1, 0, 0, {}, -1},
        Lesson{"level_13", 1, 0, 1, 4, {"cargo", "walk", "idle"}, -1},
        Lesson{"level_15", 2, 2, 1, 0, {"smoke", "walk", "sit"}, -1},
        Lesson{"level_16", 1, 1, 1, 1, {"protest", "fan", "talk", "sit", "walk"}, -1},
        Lesson{"level_17", 1, 1, 1, 2, {"cargo", "idle", "talk", "smoke", "walk"}, kFaceThree}),
    [](const auto& info) { return info.param.scene; });

// Tighter look limits level by level through the third contract's sniper levels.
TEST(MarketAndDocks, TheThirdContractNarrowsTheLookLimits) {
    float previous = 360;
    for (const char* level : {"level_10", "level_11", "level_13", "level_15", "level_16", "level_17"}) {
        Json recipe = Json::parse(test::readFile((fs::path(MARKSMAN_CONTENT_DIR) / "recipes" /
                                                  (std::string(level) + ".json")).string()));
        const Json& s = recipe["level"]["gameSetting"];
        const float width = s["limitRIGHT"].get<float>() - s["limitLEFT"].get<float>();
        EXPECT_LE(width, previous) << level;
        previous = width;
    }
    EXPECT_LT(previous, 80.0f);
}

}  // namespace
