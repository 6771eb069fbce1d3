// The congressman's rally on Liberty Square (contract 4) and the Ironworks
// (contract 5): each level shows its part of town and the crowd its lesson
// needs, the police of the highest wanted level and the marksmen of the
// second pass come into reach, and the bot takes the congressman down
// without touching the crowd around him.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/actors/BanditBase.h"
#include "game/actors/Boss.h"
#include "game/actors/CivilBase.h"
#include "game/actors/CongressmanPistol.h"
#include "game/actors/Sniper.h"
#include "game/core/GameControll.h"
#include "game/core/GameSetting.h"
#include "game/core/Save.h"
#include "game/core/SaveFile.h"
#include "game/dev/AutoplayBot.h"
#include "game/dev/BotAim.h"
#include "game/dev/BotSight.h"
#include "game/player/CameraControll.h"
#include "support/EngineTest.h"

namespace {

using Civil = CivilBase;

eng::GameObject* enemyRoot() {
    eng::GameObject* level = eng::GameObject::find("Level_objects");
    return level ? level->findChild("enemy") : nullptr;
}

// What a civilian does in the crowd, as a player would name it.
std::string crowdKind(const Civil& c) {
    if (c.isCongressman()) return "congressman";
    switch (c.civilType) {
        case Civil::CivilRelaxType::cargo_loop:
        case Civil::CivilRelaxType::cargo_noLoop: return "porter";
        case Civil::CivilRelaxType::civil_walk: return "walker";
        case Civil::CivilRelaxType::civil_idle: break;
    }
    switch (c.idleType) {
        case Civil::IdleTypeEnum::fan: return "fan";
        case Civil::IdleTypeEnum::vote: return "voter";
        case Civil::IdleTypeEnum::streeamer: return "protester";
        case Civil::IdleTypeEnum::sit_idle: return "sitter";
        default: return "bystander";
    }
}

std::set<std::string> crowd() {
    std::set<std::string> kinds;
    if (eng::GameObject* enemy = enemyRoot())
        for (Civil* c : enemy->getComponentsInChildren<Civil>()) kinds.insert(crowdKind(*c));
    return kinds;
}

// In reach of the rifle from the firing position: near enough, in a clear
// line and inside the look limits; "" when it is, else why not.
std::string outOfReach(const BanditBase& b) {
    CameraControll* rifle = eng::Camera::main()->gameObject().getComponent<CameraControll>();
    if (!rifle || !rifle->immOperator()) return "no rifle";
    const GameSetting& s = *GameSetting::gameSetting;
    eng::Vec3 eye = rifle->transform().position();
    eng::Vec3 to = bot::BotSight::aimPoint(b) - eye;
    float distance = glm::length(to);
    // The rifle's bullet lives one second at 100 units a second.
    if (distance >= 90.0f) return "too far";
    bot::BotSight sight;
    if (sight.lineOfFire(eye, to / distance, distance, &b) != bot::LineOfFire::clear) return "no clear line";
    bot::LookAngles a = bot::anglesOf(to, rifle->immOperator()->transform().parent());
    if (a.yaw < s.limitLEFT || a.yaw > s.limitRIGHT) return "outside the side limits";
    if (std::abs(a.pitch) > std::max(std::abs(s.limitTOP), std::abs(s.limitDOWN)) - 1.0f) return "outside the up-down limits";
    return "";
}

bool isOfficer(const BanditBase& b) {
    for (const eng::Transform* t = &b.transform(); t; t = t->parent())
        if (t->gameObject().name() == "cops_helper") return true;
    return false;
}

struct DistrictCase {
    std::string scene;
    const char* district;           // the dressing's root object
    std::set<std::string> crowd;    // kinds the level must show (among others)
    int snipers;                    // rooftop marksmen on the first pass
    int armoured;                   // bandits in armour from the start
    bool boss;
    bool police = true;             // sniper levels park a police group
};

void PrintTo(const DistrictCase& c, std::ostream* os) { *os << c.scene; }

// Loaded at the highest wanted level: both officers armoured in the police car.
class DistrictLevel : public test::EngineTest, public ::testing::WithParamInterface<DistrictCase> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Save save;
        save.currStarCops = kMostWanted;
        ASSERT_TRUE(SaveFile::write(save));
        ASSERT_TRUE(eng::SceneManager::loadSceneNow(GetParam().scene));
        frames(2);
    }
    static constexpr int kMostWanted = 10;
};

TEST_P(DistrictLevel, ShowsItsPartOfTownAndTheCrowdItTeaches) {
    const DistrictCase& c = GetParam();
    eng::GameObject* district = eng::GameObject::find(c.district);
    ASSERT_TRUE(district) << c.scene << " has no " << c.district;
    EXPECT_GE(district->transform().childCount(), 2);

    std::set<std::string> kinds = crowd();
    for (const std::string& kind : c.crowd) EXPECT_TRUE(kinds.count(kind)) << c.scene << " has no " << kind;

    eng::GameObject* enemy = enemyRoot();
    ASSERT_TRUE(enemy);
    int snipers = 0, armoured = 0, officers = 0, armouredOfficers = 0;
    for (BanditBase* b : enemy->getComponentsInChildren<BanditBase>()) {
        if (isOfficer(*b)) {
            ++officers;
            armouredOfficers += b->twiseShow;
            EXPECT_EQ(outOfReach(*b), "") << c.scene << ": officer " << b->gameObject().name();
            continue;
        }
        snipers += dynamic_cast<Sniper*>(b) != nullptr;
        armoured += b->twiseShow;
    }
    EXPECT_EQ(snipers, c.snipers);
    EXPECT_GE(armoured, c.armoured);
    EXPECT_EQ(officers, c.police ? 3 : 0) << "the two in the police car and the one on foot";
    EXPECT_EQ(armouredOfficers, c.police ? 2 : 0);
    EXPECT_EQ(enemy->getComponentsInChildren<Boss>().size(), c.boss ? 1u : 0u);

    // The crowd roars where the congressman speaks; elsewhere the city sounds.
    const bool rally = kinds.count("congressman") > 0;
    ASSERT_TRUE(GameSetting::gameSetting);
    EXPECT_EQ(GameSetting::gameSetting->ambilance == GameSetting::ambilanceType::congresman, rally);
    if (!rally) return;
    // He stands in the open: the rifle has a clear line to him from the start.
    CongressmanPistol* him = enemy->getComponentInChildren<CongressmanPistol>();
    ASSERT_TRUE(him);
    CameraControll* rifle = eng::Camera::main()->gameObject().getComponent<CameraControll>();
    ASSERT_TRUE(rifle);
    eng::Vec3 eye = rifle->transform().position();
    eng::Vec3 to = him->transform().position() + eng::Vec3(0, 1.3f, 0) - eye;
    float distance = glm::length(to);
    EXPECT_LT(distance, 90.0f);
    bot::BotSight sight;
    EXPECT_EQ(sight.lineOfFire(eye, to / distance, distance, him), bot::LineOfFire::clear);
}

const std::set<std::string> kRally = {"congressman", "voter", "fan", "protester", "sitter"};

INSTANTIATE_TEST_SUITE_P(
    RallyAndIronworks, DistrictLevel,
    ::testing::Values(DistrictCase{"level_18", "District_rally", kRally, 0, 0, false},
                      DistrictCase{"level_19", "District_rally", {"protester", "fan", "walker", "sitter"}, 0, 0, false},
                      DistrictCase{"level_20", "District_rally", {}, 0, 0, false, false},
                      DistrictCase{"level_21", "District_rally", {"fan", "voter", "sitter", "walker"}, 2, 0, false},
                      DistrictCase{"level_22", "District_rally", {"congressman", "fan", "voter", "protester"}, 0, 0, false},
                      DistrictCase{"level_24", "District_rally", {"congressman", "voter", "fan", "protester"}, 1, 0, false},
                      DistrictCase{"level_25", "District_rally", {"walker", "sitter"}, 0, 0, true},
                      DistrictCase{"level_26", "District_industrial", {"porter"}, 0, 0, false},
                      DistrictCase{"level_27", "District_industrial", {"porter", "walker"}, 1, 0, false},
                      DistrictCase{"level_29", "District_industrial", {"sitter"}, 0, 0, false},
                      DistrictCase{"level_30", "District_industrial", {}, 0, 1, false, false},
                      DistrictCase{"level_31", "District_industrial", {"porter"}, 0, 2, false},
                      DistrictCase{"level_32", "District_industrial", {"sitter"}, 2, 2, false},
                      DistrictCase{"level_33", "District_industrial", {"porter"}, 0, 1, true}),
    [](const auto& info) { return info.param.scene; });

// From the second pass through the contracts the two bosses get a marksman
// on the roof behind them; he too must be in reach of the rifle.
class SecondPassMarksman : public test::EngineTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SecondPassMarksman, StandsInReachOfTheRifle) {
    Save save;
    save.currConstact = GameSetting::MaxLevelContracts + 1;
    ASSERT_TRUE(SaveFile::write(save));
    ASSERT_TRUE(eng::SceneManager::loadSceneNow(GetParam()));
    frames(2);
    Sniper* sniper = enemyRoot()->getComponentInChildren<Sniper>();
    ASSERT_TRUE(sniper) << "the second pass keeps the marksman";
    CameraControll* rifle = eng::Camera::main()->gameObject().getComponent<CameraControll>();
    ASSERT_TRUE(rifle && rifle->immOperator());
    const GameSetting& s = *GameSetting::gameSetting;
    eng::Vec3 eye = rifle->transform().position();
    eng::Vec3 to = bot::BotSight::aimPoint(*sniper) - eye;
    float distance = glm::length(to);
    EXPECT_LT(distance, 90.0f);
    bot::BotSight sight;
    EXPECT_EQ(sight.lineOfFire(eye, to / distance, distance, sniper), bot::LineOfFire::clear);
    bot::LookAngles a = bot::anglesOf(to, rifle->immOperator()->transform().parent());
    EXPECT_GE(a.yaw, s.limitLEFT);
    EXPECT_LE(a.yaw, s.limitRIGHT);
    EXPECT_LE(std::abs(a.pitch), std::max(std::abs(s.limitTOP), std::abs(s.limitDOWN)) - 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Bosses, SecondPassMarksman, ::testing::Values("level_25", "level_33"));

// The congressman counts as a bandit: the bot goes for him like any other
// target, through the crowd of his voters and fans, and hurts none of them.
class RallyBot : public test::EngineTest {};

TEST_F(RallyBot, TakesTheCongressmanDownAndSparesTheCrowd) {
    Save placed;
    placed.currConstact = 4;
    placed.currLevel = 22;  // the contract's first level, level_18
    ASSERT_TRUE(SaveFile::write(placed));
    ASSERT_TRUE(eng::SceneManager::loadSceneNow("level_18"));
    frames(2);
    CongressmanPistol* him = enemyRoot()->getComponentInChildren<CongressmanPistol>();
    ASSERT_TRUE(him);
    GameControll* gc = GameControll::gameControll.get();
    ASSERT_TRUE(gc);
    const int killsBefore = gc->BanditKill();
    eng::GameObject* go = eng::createObject("AutoplayBot");
    go->addComponent<AutoplayBot>();
    eng::dontDestroyOnLoad(go);
    for (int frame = 0; frame < 60 * 60 && !him->IsDead(); ++frame) frames(1);
    ASSERT_TRUE(him->IsDead()) << "the bot left the congressman standing";
    frames(30);
    EXPECT_EQ(gc->CivilKillCountInLeevl(), 0);
    EXPECT_GT(gc->BanditKill(), killsBefore) << "his death counts as a bandit kill";
    bool aimedAtHim = false;
    for (const std::string& line : eng::Debug::lines()) aimedAtHim |= line.rfind("autoplay: fire at Congressman", 0) == 0;
    EXPECT_TRUE(aimedAtHim);
}

}  // namespace
