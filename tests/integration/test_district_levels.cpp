// The rich quarter (contract 6) and the night district (contract 7), beyond
// what every campaign level is held to: each wears its district's look, is
// harder than the first contracts, teaches its own lesson, the crowds hold
// every civilian kind, and the bot wins a rooftop level with the police out
// in force.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/actors/BanditBase.h"
#include "game/actors/Boss.h"
#include "game/actors/CivilBase.h"
#include "game/actors/Sniper.h"
#include "game/core/AnalyticsSink.h"
#include "game/core/GameControll.h"
#include "game/core/GameSetting.h"
#include "game/core/Save.h"
#include "game/core/SaveFile.h"
#include "game/core/StaticFunction.h"
#include "game/dev/AutoplayBot.h"
#include "support/EngineTest.h"
#include "ReleaseEvents.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The last argument turns exceptions off, so malformed text gives a discarded value instead of a
// throw.
Json readJson(const fs::path& file) { return Json::parse(test::readFile(file.string()), nullptr, false); }
fs::path content() { return fs::path(MARKSMAN_CONTENT_DIR); }

// Looked up afresh on each call, so the result belongs to the scene now loaded. A level with
// Level_objects has to be open first.
eng::GameObject* enemy() { return eng::GameObject::find("Level_objects")->findChild("enemy"); }
std::vector<BanditBase*> bandits() { return enemy()->getComponentsInChildren<BanditBase>(); }
std::vector<CivilBase*> civilians() { return enemy()->getComponentsInChildren<CivilBase>(); }

// The kind decides which checks apply: gun levels skip the look limits and the crowd size, only
// sniper levels must have exactly one key carrier, and only boss levels compare the boss prefab.
enum class Kind { sniper, gun, boss };

// One row of expectations for a scene. The rows of kLevels are filled by position, so a field
// added or moved here means changing each row.
struct DistrictLevel {
    std::string scene;
    int contract;
    // Used only to place the save in the police test; the scene checks do not read it.
    int level;  // the campaign's level number, shops counted
    Kind kind;
    // What the level teaches beyond the district's common fare.
    int roofShooters;  // bandits above the street (roofs, balconies), snipers apart
    int snipers;
    bool barrelForTwo;  // a fuel barrel with two bandits in its blast
    // True when some civilian loops with cargo along a path that has both a "crl" and a "crp"
    // point.
    bool porters;
};

bool night(const DistrictLevel& l) { return l.contract == 7; }

// GoogleTest picks this up by its name and prints the scene in failure messages instead of the raw
// bytes of the struct.
void PrintTo(const DistrictLevel& l, std::ostream* os) { *os << l.scene; }

class DistrictLevelScene : public test::EngineTest, public ::testing::WithParamInterface<DistrictLevel> {
protected:
    // Each parameter of each test loads its scene anew, so nothing a test changes in the scene
    // reaches the next one.
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(eng::SceneManager::loadSceneNow(GetParam().scene));
        frames(2);
    }
    Json recipe() const { return readJson(content() / "recipes" / (GetParam().scene + ".json")); }
};

TEST_P(DistrictLevelScene, WearsItsDistrictsLook) {
    const DistrictLevel& l = GetParam();
    ASSERT_TRUE(GameSetting::gameSetting);
    EXPECT_EQ(GameSetting::gameSetting->ambilance,
              night(l) ? GameSetting::ambilanceType::night : GameSetting::ambilanceType::day);
    eng::GameObject* district = eng::GameObject::find("Town")->findChild("District");
    ASSERT_TRUE(district);
    int lawns = 0, pools = 0, litWindows = 0, windows = 0;
    // The parts sit two levels below Town: each child of Town is opened and its own children are
    // counted by name.
    for (eng::Transform* t : eng::GameObject::find("Town")->transform().children()) {
        for (eng::Transform* part : t->children()) {
            const std::string& n = part->gameObject().name();
            lawns += n == "Lawn";
            pools += n.rfind("LampPool_", 0) == 0;
            if (n.rfind("Window_", 0) == 0) {
                ++windows;
                const eng::Renderer* r = part->gameObject().getComponent<eng::Renderer>();
                // A window without a renderer or material counts as dark but still belongs to the
                // total.
                litWindows += r && r->sharedMaterial && r->sharedMaterial->unlit;
            }
        }
    }
    // Without this, a town with no windows would pass the daytime check that none are lit.
    ASSERT_GT(windows, 0);
    if (night(l)) {
        EXPECT_TRUE(district->findChild("Moon"));
        EXPECT_GT(pools, 3) << "light pools under the street lamps";
        // Doubling avoids integer division: 5 lit of 9 gives 10 > 9 and passes, while exactly
        // half, 4 of 8, fails.
        EXPECT_GT(litWindows * 2, windows) << "most windows are lit by night";
        EXPECT_EQ(lawns, 0);
    } else {
        EXPECT_FALSE(district->findChild("Moon"));
        EXPECT_EQ(pools, 0);
        EXPECT_EQ(litWindows, 0) << "by day nothing glows";
        EXPECT_GE(lawns, 3) << "the rich quarter's houses stand behind lawns";
    }
}

TEST_P(DistrictLevelScene, CarriesWhatItsKindNeeds) {
    const DistrictLevel& l = GetParam();
    GameControll* gc = GameControll::gameControll.get();
    ASSERT_TRUE(gc);
    EXPECT_EQ(gc->isTommyGanLevel, l.kind == Kind::gun);
    EXPECT_EQ(GameSetting::gameSetting->IsBossLevel, l.kind == Kind::boss);
    // Harder than the first contracts: more bandits, some of them armoured by night.
    const std::vector<BanditBase*> all = bandits();
    // Gun levels may have one bandit fewer: 8 to 12 there, 9 to 12 elsewhere.
    EXPECT_GE(all.size(), l.kind == Kind::gun ? 8u : 9u);
    EXPECT_LE(all.size(), 12u);
    const int armoured = int(std::count_if(all.begin(), all.end(), [](BanditBase* b) { return b->twiseShow; }));
    // Compares two truths, so it checks both ways: a night level needs at least one armoured
    // bandit and a day level must have none.
    EXPECT_EQ(armoured > 0, night(l)) << armoured << " armoured";
    if (l.kind == Kind::gun) return;
    // Tighter look limits than the first contracts' 45 degrees.
    EXPECT_LE(GameSetting::gameSetting->limitRIGHT, 42.0f);
    // The left limit is negative, so the comparison turns round; together the two limits allow a
    // sweep of at most 84 degrees.
    EXPECT_GE(GameSetting::gameSetting->limitLEFT, -42.0f);
    EXPECT_GE(int(civilians().size()), 6) << "a crowd to pick the bandits from";
}

TEST_P(DistrictLevelScene, TeachesItsLesson) {
    const DistrictLevel& l = GetParam();
    int above = 0, snipers = 0, keys = 0;
    bool cover = false;
    for (BanditBase* b : bandits()) {
        // Snipers are taken out first, so one standing on a roof counts as a sniper and never as a
        // roof shooter.
        if (auto* s = dynamic_cast<Sniper*>(b)) {
            ++snipers;
            EXPECT_FALSE(s->deleteInFirstContract) << b->gameObject().name() << " shoots on the first pass too";
        } else if (b->transform().position().y > 3.0f) {
            ++above;
        }
        keys += b->haveKey;
        // Bandits without a path are passed over. One point whose name starts with "cl" or "cr",
        // on any bandit's path, is enough for the whole level.
        if (eng::GameObject* path = b->wayPointsAttempt.get())
            for (eng::Transform* point : path->transform().children()) {
                const std::string& n = point->gameObject().name();
                cover |= n.rfind("cl", 0) == 0 || n.rfind("cr", 0) == 0;
            }
    }
    EXPECT_EQ(above, l.roofShooters);
    EXPECT_EQ(snipers, l.snipers);
    EXPECT_TRUE(cover) << "some runners make for cover";
    if (l.kind == Kind::sniper) {
        EXPECT_EQ(keys, 1) << "one key carrier";
    }

    // Two bandits inside one fuel barrel's blast.
    bool barrelForTwo = false;
    // A level without Props leaves the flag false, which matches only the rows that expect no such
    // barrel.
    if (eng::GameObject* props = eng::GameObject::find("Props"))
        for (eng::Transform* p : props->transform().children()) {
            if (p->gameObject().name().rfind("Barrel_explosiv", 0) != 0) continue;
            // Counted per barrel, so two barrels with one bandit each do not qualify. Distance is
            // measured between positions and must be under 3 units.
            int near = 0;
            for (BanditBase* b : bandits()) near += glm::length(b->transform().position() - p->position()) < 3.0f;
            barrelForTwo |= near >= 2;
        }
    EXPECT_EQ(barrelForTwo, l.barrelForTwo);

    bool porters = false;
    // The path is tested for null before its points are looked up, so the order of these
    // conditions matters.
    for (CivilBase* c : civilians())
        porters |= c->civilType == CivilBase::CivilRelaxType::cargo_loop && c->wayPointsRelax.get() &&
                   c->wayPointsRelax->findChild("crl") && c->wayPointsRelax->findChild("crp");
    EXPECT_EQ(porters, l.porters);

    if (l.kind == Kind::boss) {
        // Contract n's boss is the n-th boss prefab in alphabetical order.
        std::vector<std::string> prefabs;
        for (const auto& f : fs::directory_iterator(content() / "prefab" / "Bandits"))
            if (f.path().filename().string().rfind("boss_", 0) == 0)
                prefabs.push_back("prefab/Bandits/" + f.path().filename().string().substr(0, f.path().filename().string().find('.')));
        // Directory iteration has no fixed order, so the names are sorted before one is picked by
        // position.
        std::sort(prefabs.begin(), prefabs.end());
        // Guards the index below: contract 6 reads prefabs[5] and contract 7 reads prefabs[6].
        ASSERT_GE(int(prefabs.size()), l.contract);
        std::string boss;
        const Json r = recipe();
        for (const Json& b : r["bandits"])
            if (b.value("component", "") == "Boss") boss = b["prefab"].get<std::string>();
        EXPECT_EQ(boss, prefabs[size_t(l.contract - 1)]);
        // The recipe names the boss; this checks that the loaded scene really holds one and no
        // more.
        EXPECT_EQ(enemy()->getComponentsInChildren<Boss>().size(), 1u);
    }
}

// The order matters: the police test takes level_48 by its index, 12, so a row added before it
// shifts that index. Campaign numbers run ahead of the scene numbers because shops count too.
const DistrictLevel kLevels[] = {
    // scene   contract level kind     above snipers barrel porters
    {"level_34", 6, 42, Kind::sniper, 2, 1, true, true},
    {"level_35", 6, 44, Kind::sniper, 1, 1, false, true},
    {"level_36", 6, 45, Kind::gun, 0, 0, false, false},
    {"level_37", 6, 46, Kind::sniper, 1, 1, true, true},
    {"level_39", 6, 48, Kind::sniper, 2, 1, true, true},
    {"level_40", 6, 50, Kind::sniper, 2, 1, true, true},
    {"level_41", 6, 51, Kind::boss, 1, 1, true, false},
    {"level_42", 7, 52, Kind::sniper, 1, 1, true, true},
    {"level_43", 7, 54, Kind::sniper, 2, 1, true, false},
    {"level_44", 7, 55, Kind::gun, 0, 0, false, false},
    {"level_45", 7, 56, Kind::sniper, 1, 1, true, true},
    {"level_46", 7, 57, Kind::sniper, 2, 1, true, true},
    {"level_48", 7, 60, Kind::sniper, 4, 2, true, false},
    {"level_49", 7, 61, Kind::boss, 2, 1, true, false},
};

// The scene name becomes part of the test name, so each scene may appear only once in kLevels and
// must keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(RichQuarterAndNightDistrict, DistrictLevelScene, ::testing::ValuesIn(kLevels),
                         [](const auto& info) { return info.param.scene; });

// Every civilian kind the prefabs have walks, sits or crowds somewhere in the two districts.
TEST(DistrictLevels, CrowdsHoldEveryCivilianKind) {
    // One set gathers the prefabs the recipes use, the other those found on disk. Both hold paths
    // of the form "prefab/Civilians/name", so they can be compared directly.
    std::set<std::string> used, kinds;
    for (const DistrictLevel& l : kLevels) {
        const Json r = readJson(content() / "recipes" / (l.scene + ".json"));
        for (const Json& c : r["civilians"]) used.insert(c["prefab"].get<std::string>());
    }
    for (const auto& f : fs::directory_iterator(content() / "prefab" / "Civilians")) {
        std::string name = f.path().filename().string();
        name = name.substr(0, name.find('.'));
        // The congressman belongs to his rally, the one-way porter to the docks.
        if (name == "congressman" || name == "civil_man_cargo_noLoop") continue;
        kinds.insert("prefab/Civilians/" + name);
    }
    for (const std::string& k : kinds) EXPECT_TRUE(used.count(k)) << k << " appears in no level of contracts 6 and 7";
}

// ---- the police by a high wanted level ---------------------------------------------

class WantedDistrictLevel : public test::ReleaseEventsTest {};

// Late in the night district the wanted level is high: an armoured officer
// drives the police car with his partner beside him, and the bot still wins
// the rooftop level alone.
TEST_F(WantedDistrictLevel, TheBotBeatsTheRooftopsAndAnArmouredPoliceCar) {
    // Taken by index; the assertion below stops the test if the table has been reordered.
    const DistrictLevel& l = kLevels[12];
    ASSERT_EQ(l.scene, "level_48");
    Save placed;
    placed.currConstact = l.contract;
    placed.currLevel = l.level;
    placed.currStarCops = 9;
    // The save is written before the scene loads, so the level opens with this contract, level and
    // wanted level already in place.
    ASSERT_TRUE(SaveFile::write(placed));
    ASSERT_TRUE(eng::SceneManager::loadSceneNow(l.scene));
    frames(2);
    eng::GameObject* cops = enemy()->findChild("cops_helper");
    ASSERT_TRUE(cops) << "the night district carries its police";
    std::vector<BanditBase*> officers = cops->getComponentsInChildren<BanditBase>();
    // Fatal on purpose, since the counts of armoured and seated officers below assume these three.
    ASSERT_EQ(officers.size(), 3u) << "the officer on foot and the two in the car";
    int armoured = 0, seated = 0;
    for (BanditBase* b : officers) {
        armoured += b->twiseShow;
        // Climbs from the officer to the root of the scene. An officer in the car has a "driver"
        // or "passanger" seat among the parents; the one on foot adds nothing.
        for (const eng::Transform* t = b->transform().parent(); t; t = t->parent())
            seated += t->gameObject().name() == "driver" || t->gameObject().name() == "passanger";
    }
    EXPECT_EQ(armoured, 1);
    EXPECT_EQ(seated, 2);

    eng::GameObject* go = eng::createObject("AutoplayBot");
    go->addComponent<AutoplayBot>();
    // Keeps the bot alive if another scene is loaded while it plays.
    eng::dontDestroyOnLoad(go);
    int civiliansKilled = 0;
    // Stops at the first reported result, or after 10800 frames, which is three minutes at 60
    // frames a second.
    for (int frame = 0; frame < 3 * 60 * 60 && sink_->results().empty(); ++frame) {
        frames(1);
        // The controller may be gone on some frames; the last count read then stands.
        if (GameControll* gc = GameControll::gameControll.get()) civiliansKilled = gc->CivilKillCountInLeevl();
    }
    // Running out of frames leaves the results empty and fails here, before the first entry is
    // read.
    ASSERT_EQ(sink_->results().size(), 1u) << "the level did not end";
    EXPECT_EQ(sink_->results()[0], "win");
    EXPECT_EQ(civiliansKilled, 0);
}

}  // namespace
