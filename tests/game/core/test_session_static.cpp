// Shared lookups, the bullet-ray hit rules and analytics gating.
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/config/GoogleSheetToJson.h"
#include "game/core/GameSetting.h"
#include "game/core/StaticFunction.h"
#include "support/EngineTest.h"

namespace {

// Exercises StaticFunction by placing small hand-made tables in the static pointers of
// GoogleSheetToJson and comparing the answers with fixed values. The remaining tests ask questions
// that need no table: fill percentages, loop counts, perk texts, what a bullet does at an object,
// and whether an analytics event goes out. The tables, the developer switch and the analytics sink
// are process-wide state, so SetUp clears the tables and TearDown puts back what the tests here
// change among them. A test must therefore install its own table before it calls a lookup.
class SessionStatic : public test::EngineTest {
protected:
    // Tables are process-wide; a level started by an earlier test may have loaded them.
    void SetUp() override {
        EngineTest::SetUp();
        // LookupsWithoutTablesAnswerNothing installs nothing itself, so its null-table answers
        // depend on this clear.
        GoogleSheetToJson::clearTables();
    }
    void TearDown() override {
        GoogleSheetToJson::gameConfig.reset();
        GoogleSheetToJson::heroLevelsCostUpgradeConfig.reset();
        GoogleSheetToJson::heroLevelsConfig.reset();
        // The analytics test ends with the switch off, so it is turned on again for whatever runs
        // next.
        GameSetting::DevMenuEnable = true;
        // Detaches the counting sink so that events from later tests do not reach a finished
        // test's counter.
        StaticFunction::setAnalyticsSink(nullptr);
        EngineTest::TearDown();
    }
    // Makes a new object on each call and returns its transform by reference. The world holds the
    // object, so the reference is good for the rest of the test body.
    const eng::Transform& hit(const std::string& name, const std::string& tag) {
        eng::GameObject* go = eng::createObject(name);
        go->setTag(tag);
        return go->transform();
    }
};

// Reward cells are text holding an amount and an optional letter. " 150r " loses its blanks and
// letter to give "150" and selects icon_race, "200f" gives "200" and icon_fps, and a plain "300"
// has no icon. The cell "-1" keeps its sign and selects icon_shop.
TEST_F(SessionStatic, RewardCellsGiveMoneyAndIcon) {
    auto table = std::make_shared<GameConfig>();
    // Valid contract indexes are 0 to 2, which puts 7 and -1 in the cases below outside the table.
    table->contracts.resize(3);
    LevelConfig& c2 = table->contracts[2];
    c2.lvl_1 = " 150r ";
    c2.lvl_2 = "200f";
    c2.lvl_3 = "-1";
    c2.lvl_4 = "300";
    c2.lvl_7 = "900";
    GoogleSheetToJson::gameConfig = table;

    struct Case {
        int contract, lvl;
        const char* reward;
        const char* icon;
    };
    // Levels 0 and 11 and contracts 7 and -1 are out of range: the reward is then an empty string
    // and the icon "none", with no failure.
    const Case cases[] = {
        {2, 1, "150", "icon_race"}, {2, 2, "200", "icon_fps"}, {2, 3, "-1", "icon_shop"},
        {2, 4, "300", "none"},      {2, 0, "", "none"},        {2, 11, "", "none"},
        {7, 1, "", "none"},         {-1, 1, "", "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.contract) + "/" + std::to_string(c.lvl));
        EXPECT_EQ(StaticFunction::getLvlRevard(c.contract, c.lvl), c.reward);
        EXPECT_EQ(StaticFunction::getIkonLvl(c.contract, c.lvl), c.icon);
    }
    // Contract 2 has seven levels; its boss is the last.
    EXPECT_EQ(StaticFunction::getNextBossLvlReward(2), "900");
}

// With null tables a text lookup gives an empty string, a number lookup gives 0 and a row lookup
// gives nullptr.
TEST_F(SessionStatic, LookupsWithoutTablesAnswerNothing) {
    EXPECT_EQ(StaticFunction::getLvlRevard(1, 1), "");
    EXPECT_EQ(StaticFunction::getCostUpgrade(1, "H_1"), 0);
    EXPECT_EQ(StaticFunction::getTokenReward(1, "H_1"), 0);
    EXPECT_EQ(StaticFunction::getHeroLevelConfigRow("H_1"), nullptr);
}

// A cost is the cell's text read as a number from the first row whose heroID matches. Text that is
// no number, an empty cell, a level outside the columns and an unknown hero all give 0.
TEST_F(SessionStatic, UpgradeCostsAreFoundByHeroAndLevel) {
    auto table = std::make_shared<HeroLevelsCostUpgradeConfig>();
    table->heroLevelsCostUpgradeConfigRow.resize(2);
    table->heroLevelsCostUpgradeConfigRow[0].heroID = "H_2";
    table->heroLevelsCostUpgradeConfigRow[0].lvl_1 = "40";
    table->heroLevelsCostUpgradeConfigRow[0].lvl_19 = "900";
    table->heroLevelsCostUpgradeConfigRow[0].lvl_2 = "lots";
    table->heroLevelsCostUpgradeConfigRow[1].heroID = "H_2";  // a later row never answers
    table->heroLevelsCostUpgradeConfigRow[1].lvl_3 = "77";
    GoogleSheetToJson::heroLevelsCostUpgradeConfig = table;
    EXPECT_EQ(StaticFunction::getCostUpgrade(1, "H_2"), 40);
    EXPECT_EQ(StaticFunction::getCostUpgrade(19, "H_2"), 900);
    EXPECT_EQ(StaticFunction::getCostUpgrade(2, "H_2"), 0);
    // Level 3 is filled in the second H_2 row alone. The search stops at the first H_2 row, whose
    // cell is empty, so the answer is 0 and not 77.
    EXPECT_EQ(StaticFunction::getCostUpgrade(3, "H_2"), 0);
    EXPECT_EQ(StaticFunction::getCostUpgrade(20, "H_2"), 0);
    EXPECT_EQ(StaticFunction::getCostUpgrade(1, "H_3"), 0);
}

TEST_F(SessionStatic, FillBoxTable) {
    // Stops the test on a wrong size, because the checks below index up to entry 23.
    ASSERT_EQ(StaticFunction::LevelSettingFillBox.size(), 24u);
    EXPECT_EQ(StaticFunction::LevelSettingFillBox[0], "null");
    EXPECT_EQ(StaticFunction::LevelSettingFillBox[1], "1, null, null, 0, 33");
    EXPECT_EQ(StaticFunction::LevelSettingFillBox[3], "3, skin, 1, 66, 100");
    EXPECT_EQ(StaticFunction::LevelSettingFillBox[8], "8, skin, 2, 80, 100");
    EXPECT_EQ(StaticFunction::LevelSettingFillBox[23], "23, skin, 5, 80, 100");
    struct Case {
        int level;
        const char* which;
        int percent;
    };
    // The last two numbers of an entry are the start and end percent. Level 8 ends at 100 and
    // level 9 starts again at 0, while level 2 starts at 33, where level 1 ended. Level 24 is past
    // the table and level 0 holds "null", so both give 0; a negative level comes back unchanged,
    // as -3 shows.
    for (Case c : {Case{8, "end", 100}, Case{9, "start", 0}, Case{2, "start", 33}, Case{2, "end", 66},
                   Case{15, "end", 40}, Case{24, "start", 0}, Case{0, "end", 0}, Case{-3, "start", -3}}) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(StaticFunction::getCurrLevelFilBoxProcent(c.level, c.which), c.percent);
    }
}

TEST_F(SessionStatic, LoopCountByContract) {
    struct Case {
        int contract, loop;
    };
    // The cases sit on both sides of each step: contracts up to 8 are loop 1, 9 to 14 loop 2, 15
    // to 20 loop 3, and 21 opens loop 4.
    for (Case c : {Case{1, 1}, Case{8, 1}, Case{9, 2}, Case{14, 2}, Case{15, 3}, Case{20, 3}, Case{21, 4}}) {
        SCOPED_TRACE(c.contract);
        EXPECT_EQ(StaticFunction::getLoopCount(c.contract), c.loop);
    }
    EXPECT_EQ(StaticFunction::getLoopCount(), 1);  // no level controller
}

// An id without a text gives an empty string, as does an empty id. The skin text does not carry
// the number from its id.
TEST_F(SessionStatic, PerkTexts) {
    EXPECT_EQ(StaticFunction::getPerkInfoText("prk_hdHunter"), "x3 MONEY PER KILL");
    EXPECT_EQ(StaticFunction::getPerkInfoText("prk_reload"), "RELOADING SPEED +15%");
    EXPECT_EQ(StaticFunction::getPerkInfoText("skin_3"), "NEW SKIN");
    EXPECT_EQ(StaticFunction::getPerkInfoText("prk_unknown"), "");
    EXPECT_EQ(StaticFunction::getPerkInfoText(""), "");
}

// Two separate answers are checked for one object: whether the shot ignores it, and whether the
// shot ends there. Neither follows from the other, and all four combinations occur in the table.
TEST_F(SessionStatic, HitFilters) {
    struct Case {
        const char* name;
        const char* tag;
        bool skipped, stops;
    };
    // Name and tag work together. A "hat" is ignored when Untagged but counts when tagged Human,
    // yet "Revolver_hand" is ignored even with the Human tag. "collider" is ignored while
    // "collider_wall" is not, so that longer name must not match.
    const Case cases[] = {
        {"hat", "Human", false, false},
        {"hat", "Untagged", true, false},
        {"collider", "Untagged", true, true},
        {"collider_wall", "Untagged", false, true},
        {"body_forShotRB", "car", false, true},
        {"car_body", "car", false, false},
        {"barrel", "explosiv", false, false},
        {"spikes", "traps", false, false},
        {"wall", "Untagged", false, true},
        {"head", "Human", false, false},
        {"killBoxExplosiv_1", "Untagged", true, true},
        {"Escape_Zone", "Untagged", true, true},
        {"Revolver_hand", "Human", true, false},
        {"cigarette_siga", "Untagged", true, true},
        {"Rifle", "Untagged", false, true},  // names are compared case-sensitively
        {"rifle_m4", "Untagged", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " tagged " + c.tag);
        const eng::Transform& tr = hit(c.name, c.tag);
        EXPECT_EQ(StaticFunction::isSkippedShot(tr), c.skipped);
        EXPECT_EQ(StaticFunction::isBreakAfterShot(tr), c.stops);
    }
}

// Counts events and discards their content, which is enough to tell a sent event from a silenced
// one.
class CountingSink : public AnalyticsSink {
public:
    int sent = 0;
    void send(const std::string&, const AnalyticsParams&, bool) override { ++sent; }
};

TEST_F(SessionStatic, OnlyTheDeveloperSwitchWithADebugBuildSilencesAnalytics) {
    struct Case {
        bool devMenu, debugBuild, sent;
    };
    for (Case c : {Case{true, true, false}, Case{true, false, true}, Case{false, true, true}, Case{false, false, true}}) {
        // A new sink per case starts the count at 0. The test keeps its own shared pointer so it
        // can read the count after handing the sink over.
        auto sink = std::make_shared<CountingSink>();
        StaticFunction::setAnalyticsSink(sink);
        GameSetting::DevMenuEnable = c.devMenu;
        eng::Platform::setDebugBuild(c.debugBuild);
        StaticFunction::sendSkinUnlock(2);
        EXPECT_EQ(sink->sent == 1, c.sent) << c.devMenu << c.debugBuild;
        // The sheet loader below asks the same question and gets the same answer.
        ASSERT_TRUE(GoogleSheetToJson::developerBuild);
        // The answer is negated because developerBuild is true exactly where the event is held
        // back: developer menu on and debug build on.
        EXPECT_EQ(GoogleSheetToJson::developerBuild(), !c.sent) << c.devMenu << c.debugBuild;
    }
}

}  // namespace
