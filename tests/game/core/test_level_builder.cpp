// The level catalogue: contract arithmetic over the authored contracts and
// the loop, scene ids, the out-of-range fallback, and the scene chosen next
// from a record (chest room and loot-box screen over the level).
#include <algorithm>
#include <optional>
#include <vector>

#include "CatalogueTest.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/core/ConstactEditor.h"
#include "game/core/LevelBuilder.h"
#include "game/core/Save.h"
#include "game/core/SaveFile.h"

namespace fs = std::filesystem;

namespace {

using test::CatalogueTest;

// One row of the contract table. Levels are numbered through the whole campaign, so contract 2
// starts at level 5 and its level 11 is at position 7. A positive sceneId names a level scene and
// a negative one a shop: 9 is level_9, -1 is level_shop_1.
struct ContractCase {
    int contract;
    int level;            // a global level inside the contract
    int playedContract;   // getCurrContract
    int firstLevel;       // getFirstLvlInContract
    int position;         // getCurrLvlInContract
    int sceneId;          // getId
    // GoogleTest finds this function by argument lookup and prints a failing row as "2/11" instead
    // of its raw bytes.
    friend void PrintTo(const ContractCase& c, std::ostream* os) { *os << c.contract << "/" << c.level; }
};

// Contracts 1 to 15: first and last level of each, and a middle one.
const ContractCase kContracts[] = {
    {1, 1, 1, 1, 1, 1},      {1, 4, 1, 1, 4, 4},       {2, 5, 2, 5, 1, 5},       {2, 6, 2, 5, 2, -1},
    {2, 11, 2, 5, 7, 9},     {3, 12, 3, 12, 1, 10},    {3, 21, 3, 12, 10, 17},   {4, 22, 4, 22, 1, 18},
    {4, 28, 4, 22, 7, 23},   {5, 32, 5, 32, 1, 26},    {5, 41, 5, 32, 10, 33},   {6, 42, 6, 42, 1, 34},
    {6, 49, 6, 42, 8, -10},  {7, 52, 7, 52, 1, 42},    {7, 61, 7, 52, 10, 49},   {8, 62, 8, 62, 1, 50},
    {8, 71, 8, 62, 10, 57},  {9, 72, 3, 72, 1, 10},    {9, 81, 3, 72, 10, 17},   {10, 82, 4, 82, 1, 18},
    {11, 92, 5, 92, 1, 26},  {12, 102, 6, 102, 1, 34}, {13, 112, 7, 112, 1, 42}, {14, 122, 8, 122, 1, 50},
    {14, 131, 8, 122, 10, 57}, {15, 132, 3, 132, 1, 10}, {15, 141, 3, 132, 10, 17},
};

class ContractArithmeticTest : public CatalogueTest, public ::testing::WithParamInterface<ContractCase> {};

// Contracts after the eighth replay contracts 3 to 8 while the level numbers keep rising. Contract
// 9 therefore plays contract 3: its first level is 72, and level 81 sits at position 10 with scene
// id 17, the same scene as level 21.
TEST_P(ContractArithmeticTest, MapsTheGlobalLevelIntoItsContract) {
    const ContractCase& c = GetParam();
    EXPECT_EQ(LevelBuilder::getCurrContract(c.contract), c.playedContract);
    EXPECT_EQ(LevelBuilder::getFirstLvlInContract(c.contract), c.firstLevel);
    EXPECT_EQ(catalogue().getCurrLvlInContract(c.contract, c.level), c.position);
    EXPECT_EQ(catalogue().getId(c.contract, c.level), c.sceneId);
}

// GoogleTest needs unique names made of letters, digits and underscores, so contract and level are
// joined as in "Contract9Level72". Two rows with the same pair would clash.
INSTANTIATE_TEST_SUITE_P(Contracts, ContractArithmeticTest, ::testing::ValuesIn(kContracts),
                         [](const auto& info) {
                             return "Contract" + std::to_string(info.param.contract) + "Level" +
                                    std::to_string(info.param.level);
                         });

TEST_F(CatalogueTest, LevelsOutsideTheirContractHaveNoId) {
    // The pairs step just over each edge: contract 1 ends at level 4, contract 2 covers 5 to 11,
    // contract 8 ends at 71 and contract 9 starts at 72. Contracts 0 and -3 do not exist.
    for (auto [contract, level] : {std::pair{1, 5}, {1, 0}, {2, 4}, {2, 12}, {8, 72}, {9, 71}, {0, 1}, {-3, 1}})
        EXPECT_FALSE(catalogue().getId(contract, level)) << contract << "/" << level;
    EXPECT_EQ(catalogue().getMaxLevel(), 60);
}

TEST_F(CatalogueTest, HugeContractNumbersFoldIntoTheLoopAtOnce) {
    const int contract = 2'000'000'003;  // (contract - 3) is a multiple of 6: plays contract 5
    // The loop has six contracts, 3 to 8. 2,000,000,000 divided by 6 leaves 2, and 3 + 2 gives
    // contract 5. Level 1 belongs to contract 1, so it has no id here.
    EXPECT_EQ(LevelBuilder::getCurrContract(contract), 5);
    EXPECT_FALSE(catalogue().getId(contract, 1));
}

TEST_F(CatalogueTest, SceneNamesOfLevelsAndShops) {
    EXPECT_EQ(LevelBuilder::sceneName(12), "level_12");
    // The sign selects the kind of scene and is dropped from the name.
    EXPECT_EQ(LevelBuilder::sceneName(-3), "level_shop_3");
}

struct ChoiceCase {
    const char* name;
    int contract;
    int level;
    int keyCount;
    bool lootBoxNext;
    std::string scene;
    friend void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }
};

class SceneChoiceTest : public CatalogueTest, public ::testing::WithParamInterface<ChoiceCase> {};

// The record's flags are looked at before the level: a pending loot box comes first, then three
// keys, then the scene of the level itself. The contract and level are passed separately from the
// record, which here keeps its defaults for them.
TEST_P(SceneChoiceTest, PicksTheSceneFromTheRecord) {
    const ChoiceCase& c = GetParam();
    Save s;
    s.keyCount = c.keyCount;
    s.lootBoxLoadNextStage = c.lootBoxNext;
    EXPECT_EQ(catalogue().chooseScene(s, c.contract, c.level), c.scene);
}

// The "Shop" row holds two keys to show that the chest room needs three. In "Level", level 15 is
// the fourth of contract 3 yet plays level_12, because a shop takes one of the places after
// level_10.
INSTANTIATE_TEST_SUITE_P(
    Choices, SceneChoiceTest,
    ::testing::Values(ChoiceCase{"Level", 3, 15, 0, false, "level_12"},
                      ChoiceCase{"Shop", 2, 10, 2, false, "level_shop_2"},
                      ChoiceCase{"LoopedLevel", 9, 72, 0, false, "level_10"},
                      ChoiceCase{"ThreeKeysChestRoom", 3, 15, 3, false, "level_CHESTS"},
                      ChoiceCase{"BossWonLootBox", 4, 22, 0, true, "level_LOOTBOX"},
                      ChoiceCase{"LootBoxWinsOverChestRoom", 4, 22, 3, true, "level_LOOTBOX"}),
    [](const auto& info) { return std::string(info.param.name); });

struct FallbackCase {
    int contract;
    int level;
    int fallbackLevel;
    std::string scene;
    friend void PrintTo(const FallbackCase& c, std::ostream* os) { *os << c.contract << "/" << c.level; }
};

class FallbackTest : public CatalogueTest, public ::testing::WithParamInterface<FallbackCase> {};

// The fallback has three effects: the first level's scene is returned, the record passed in is
// changed, and the changed record is written to the save file.
TEST_P(FallbackTest, ALevelOutsideTheContractFallsBackToItsFirstAndIsSaved) {
    const FallbackCase& c = GetParam();
    Save s;
    s.currConstact = c.contract;
    s.currLevel = c.level;
    // A value the fallback has no reason to touch; finding it in the file shows that the caller's
    // record was stored, not a fresh one.
    s.money = 321;
    EXPECT_EQ(catalogue().chooseScene(s, c.contract, c.level), c.scene);
    EXPECT_EQ(s.currLevel, c.fallbackLevel);
    Save stored = SaveFile::read();
    EXPECT_EQ(stored.currLevel, c.fallbackLevel);
    EXPECT_EQ(stored.money, 321);
    EXPECT_TRUE(eng::Debug::contains("WARNING --- IndexOutOfRangeException: currConstact=" +
                                      std::to_string(c.contract) + " currLevel=" + std::to_string(c.level)));
}

// Level 40 is past the end of contract 3, which covers 12 to 21, so it becomes 12. Level 5 is
// before the start of contract 9 and moves up to 72, the loop's own number, although the scene is
// contract 3's level_10.
INSTANTIATE_TEST_SUITE_P(Levels, FallbackTest,
                         ::testing::Values(FallbackCase{1, 5, 1, "level_1"}, FallbackCase{3, 40, 12, "level_10"},
                                           FallbackCase{9, 5, 72, "level_10"}),
                         [](const auto& info) {
                             return "Contract" + std::to_string(info.param.contract) + "Level" +
                                    std::to_string(info.param.level);
                         });

// Contract 0 has no first level to fall back to, so the result is empty. The problem is still
// logged, but no save file appears.
TEST_F(CatalogueTest, AContractTheCatalogueCannotPlayNamesNoScene) {
    Save s;
    EXPECT_FALSE(catalogue().chooseScene(s, 0, 1));
    EXPECT_TRUE(eng::Debug::contains("currConstact=0"));
    EXPECT_FALSE(fs::exists(SaveFile::path()));
}

struct MissingCase {
    const char* name;
    std::vector<std::string> removed;
    int contract, level;
    bool keys;              // three keys held: the chest room is due
    const char* expected;   // "" : nothing to play
};

// The scene of the last level of each contract, 1 to 8. The missing-scene cases delete the whole
// list to leave no boss, and the campaign walk below uses it to tell whether a chosen scene is a
// boss.
const std::vector<std::string> kBosses = {"level_4",  "level_9",  "level_17", "level_25",
                                          "level_33", "level_41", "level_49", "level_57"};

// A scene not made yet gives the nearest level scene at or before it in the
// campaign (shops skipped), else the first one after it, that plays the same
// part: a boss for a boss, a level that is not a boss for any other; the
// record is kept.
const MissingCase kMissing[] = {
    {"LevelInsideAContract", {"level_23"}, 4, 28, false, "level_22"},
    {"ShopGoesBackToTheLevelBefore", {"level_shop_5"}, 4, 23, false, "level_18"},
    {"BackOverSeveralMissing", {"level_21", "level_22", "level_23"}, 4, 28, false, "level_20"},
    {"BackAcrossAContractPastItsBoss", {"level_5"}, 2, 5, false, "level_3"},
    {"FirstLevelOfAContractSkipsTheBossBefore", {"level_10"}, 3, 12, false, "level_8"},
    {"BossPlaysTheNearestBoss", {"level_17"}, 3, 21, false, "level_9"},
    {"FirstBossGoesForwardToABoss", {"level_4"}, 1, 4, false, "level_9"},
    {"WithoutAnyBossAnyLevelStandsIn", kBosses, 8, 71, false, "level_56"},
    {"FirstLevelGoesForward", {"level_1"}, 1, 1, false, "level_2"},
    {"ChestRoomPlaysTheLevelItself", {"level_CHESTS"}, 1, 2, true, "level_2"},
};

class MissingSceneTest : public CatalogueTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingSceneTest, PlaysTheNearestLevelThereIsAndKeepsTheRecord) {
    const MissingCase& c = GetParam();
    // Scenes are removed before the choice is made, since chooseScene has to find them absent from
    // the content folder.
    for (const std::string& scene : c.removed) removeScene(scene);
    Save s;
    s.currConstact = c.contract;
    s.currLevel = c.level;
    if (c.keys) s.keyCount = 3;
    // Wrapping the expected name lets an empty result fail as a plain mismatch, with no need to
    // dereference it.
    EXPECT_EQ(catalogue().chooseScene(s, c.contract, c.level), std::optional<std::string>(c.expected));
    EXPECT_TRUE(eng::Debug::contains("is not in the game yet; playing '" + std::string(c.expected) +
                                     "' instead (the record keeps currConstact=" + std::to_string(c.contract) +
                                     " currLevel=" + std::to_string(c.level) + ")"))
        << c.name;
    EXPECT_EQ(s.currConstact, c.contract);
    EXPECT_EQ(s.currLevel, c.level);
    EXPECT_FALSE(fs::exists(SaveFile::path())) << "nothing is written";
}

INSTANTIATE_TEST_SUITE_P(Scenes, MissingSceneTest, ::testing::ValuesIn(kMissing),
                         [](const auto& info) { return std::string(info.param.name); });

// With only a few levels made, stand-ins play every missing level, and
// winning each of them moves the record exactly as the real level would: one
// level on, and to the next contract only at a contract's last level. From
// level 1 through the eight contracts and the first loop contract none is skipped,
// none is replayed, and the catalogue never has to fall back.
TEST_F(CatalogueTest, StandInsKeepTheFlowThroughEveryContract) {
    // level_4 is the only boss left, so it has to stand in for the boss of every later contract.
    // The shop scenes are not removed and still play their own places.
    const std::vector<std::string> made = {"level_1", "level_2", "level_3", "level_4", "level_5", "level_7"};
    for (int i = 1; i <= 57; ++i)
        if (std::find(made.begin(), made.end(), "level_" + std::to_string(i)) == made.end())
            removeScene("level_" + std::to_string(i));
    Save s;
    s.currConstact = 1;
    s.currLevel = 1;
    int contractsClosed = 0;
    // Eighty-one wins cover levels 1 to 81: 71 in the eight contracts and 10 in contract 9, the
    // first of the loop.
    for (int step = 0; step < 81; ++step) {
        // Copied before the choice because chooseScene can change the record it is given, and the
        // checks below must refer to the level that was asked for.
        const int contract = s.currConstact, level = s.currLevel;
        std::optional<int> id = catalogue().getId(contract, level);
        ASSERT_TRUE(id) << "the record left its contract: " << contract << "/" << level;
        std::optional<std::string> scene = catalogue().chooseScene(s, contract, level);
        ASSERT_TRUE(scene) << contract << "/" << level;
        // A level is the last of its contract when the next number has no id in it: 4 is last in
        // contract 1, because level 5 belongs to contract 2.
        const bool lastOfContract = !catalogue().getId(contract, level + 1);
        const bool playsBoss = std::find(kBosses.begin(), kBosses.end(), *scene) != kBosses.end();
        EXPECT_EQ(playsBoss, lastOfContract) << contract << "/" << level << " plays " << *scene;
        // The win: the scene's own part decides, as the level controller does.
        ++s.currLevel;
        // The contract advances on the scene played, not on the level number. A boss standing in
        // for an ordinary level would close the contract early, and the next getId would come back
        // empty.
        if (playsBoss) {
            ++s.currConstact;
            ++contractsClosed;
        }
    }
    EXPECT_EQ(contractsClosed, 9) << "levels 1 to 71 close the eight contracts, 72 to 81 the first loop contract";
    EXPECT_EQ(s.currConstact, 10);
    // 82 is the first level of contract 10, so the record ends in step with its contract.
    EXPECT_EQ(s.currLevel, 82);
    EXPECT_FALSE(eng::Debug::contains("IndexOutOfRangeException"));
}

// Level 28 of contract 4 is level_23. The shops, the chest room and the loot-box screen are still
// in the folder, but none of them may stand in for a level.
TEST_F(CatalogueTest, WithoutAnyLevelSceneNothingIsChosen) {
    for (int i = 1; i <= 57; ++i) removeScene("level_" + std::to_string(i));
    Save s;
    EXPECT_FALSE(catalogue().chooseScene(s, 4, 28));
    EXPECT_TRUE(eng::Debug::contains("Scene 'level_23' is not in the game yet; staying on 'start'"));
}

// The fixture already holds one catalogue, so this instance is the second. It must be gone by the
// time instantiate returns, since the count is checked without running a frame.
TEST_F(CatalogueTest, ASecondCatalogueDestroysItselfAndTheFirstSurvivesSceneLoads) {
    LevelBuilder* first = LevelBuilder::levelBuilder.get();
    eng::instantiate(*eng::Resources::loadPrefab("prefab/Engine/AllLevelGuilder"));
    EXPECT_EQ(LevelBuilder::levelBuilder.get(), first);
    EXPECT_EQ(eng::findObjectsOfType<LevelBuilder>().size(), 1u);
    // Loading another scene normally destroys the objects of the old one; the unchanged pointer
    // shows the catalogue is kept across the load.
    ASSERT_TRUE(eng::SceneManager::loadSceneNow("level_1"));
    EXPECT_EQ(LevelBuilder::levelBuilder.get(), first);
}

}  // namespace
