// The nine tables: offline resources, cache files, and the data itself.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <charconv>
#include <set>

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/platform/Paths.h"
#include "game/config/GoogleSheetToJson.h"
#include "support/EngineTest.h"

namespace {

using G = GoogleSheetToJson;

// True when the entire text is one int. A minus sign is accepted; an empty cell, a leading space
// or plus, a trailing mark such as 12f, and a value too large for int are not.
bool isWhole(const std::string& s) {
    int v;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}
// Reads the leading number and ignores what follows, so 12f gives 12. Text without a number, or
// one that overflows, gives 0; checks for a value above 0 therefore also reject such cells.
int whole(const std::string& s) {
    int v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

// The tables are static members and the content folder is a global setting, so both are put back
// around each test. Otherwise one test's tables or folder would leak into the next.
class Tables : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        G::clearTables();
    }
    void TearDown() override {
        G::clearTables();
        // One test points the content folder at an empty data folder; this restores it even when
        // that test fails half way.
        eng::Resources::setContentDir(MARKSMAN_CONTENT_DIR);
        EngineTest::TearDown();
    }
};

// Every member of every row names a field and every field is present: a row
// that silently lacks a column reads as empty text in the game.
template <class Holder>
void expectRowsComplete(const std::string& resource) {
    // An assertion that fails in this function leaves just this function, so the caller still goes
    // on to check the remaining tables.
    auto text = eng::Resources::loadText(resource);
    ASSERT_TRUE(text) << resource;
    // A damaged file gives a discarded value instead of an exception, and the array check below
    // then fails with the resource name.
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    ASSERT_TRUE(doc.is_array()) << resource;
    ASSERT_FALSE(doc.empty()) << resource;
    std::set<std::string> fields;
    // The expected names come from the row type's own field list, so a new field in the code makes
    // this fail until the resource has it too.
    for (const auto& [name, member] : Holder::Row::fields()) fields.insert(std::string(name));
    for (size_t i = 0; i < doc.size(); ++i) {
        std::set<std::string> members;
        for (const auto& [k, v] : doc[i].items()) {
            members.insert(k);
            // Numbers are stored as text in these files as well, so a bare number counts as an
            // error here.
            EXPECT_TRUE(v.is_string()) << resource << " row " << i << " " << k;
        }
        // Comparing sets finds both directions at once: a field that the row lacks and a member
        // that no field reads.
        EXPECT_EQ(members, fields) << resource << " row " << i;
    }
}

// Pairs each table type with its resource. A tenth table would need its own line here.
TEST_F(Tables, OfflineResourcesHaveEveryFieldOfEveryRow) {
    expectRowsComplete<GameConfig>("json/gamaConfOffline");
    expectRowsComplete<PercConfig>("json/percConfOffline");
    expectRowsComplete<WeaponConfig>("json/weaponConfOffline");
    expectRowsComplete<ChestRoomConfig>("json/chestRoomConfOffline");
    expectRowsComplete<LootBoxConfigs>("json/lootBoxConfOffline");
    expectRowsComplete<HeroLevelsConfig>("json/heroLevelConfOffline");
    expectRowsComplete<HeroLevelsCostUpgradeConfig>("json/heroLevelsCostUpgradeOffline");
    expectRowsComplete<MoreTokenUpgradeConfig>("json/moreTokenUpgradeOffline");
    expectRowsComplete<LocalisationConfig>("json/Localisation");
}

// The nine contract rows are one global row plus eight contracts. The 9 in the log line is that
// row count and only happens to equal the number of tables.
TEST_F(Tables, OfflineLoadFillsAllNineAndLogsTheContractRows) {
    G::loadAllOffline();
    ASSERT_TRUE(G::gameConfig && G::percConfig && G::weaponConfig && G::chestRoomConfig && G::lootBoxConfig &&
                G::heroLevelsConfig && G::heroLevelsCostUpgradeConfig && G::moreTokenUpgradeConfig &&
                G::localisationConfig);
    EXPECT_EQ(G::gameConfig->contracts.size(), 9u);
    EXPECT_EQ(G::weaponConfig->weapons.size(), 11u);
    EXPECT_EQ(G::lootBoxConfig->lootBoxRows.size(), 5u);
    EXPECT_EQ(G::heroLevelsConfig->heroLevelsConfigRow.size(), 6u);
    EXPECT_TRUE(eng::Debug::contains("RELEASE CONFIG:9"));
}

// The campaign: positive ids are levels (B boss, f gun, r drive), negative ids shops.
const std::vector<std::vector<std::string>> kCampaign = {
    {"1", "2", "3", "4B"},
    {"5", "-1", "6", "7f", "8", "-2", "9B"},
    {"10", "-3", "11", "12f", "13", "14r", "15", "-4", "16", "17B"},
    {"18", "-5", "19", "20f", "21", "22", "23r", "-6", "24", "25B"},
    {"26", "-7", "27", "28r", "29", "30f", "31", "-8", "32", "33B"},
    {"34", "-9", "35", "36f", "37", "38r", "39", "-10", "40", "41B"},
    {"42", "-11", "43", "44f", "45", "46", "47r", "-12", "48", "49B"},
    {"50", "-13", "51", "52r", "53", "54f", "55", "-14", "56", "57B"},
};

// Compares each reward cell with the campaign list above. Row 0 holds global values, so contract c
// is row c and belongs to kCampaign[c - 1].
TEST_F(Tables, ContractRewardCellsCarryTheCampaignMarks) {
    G::gameConfigLocal();
    const auto& rows = G::gameConfig->contracts;
    ASSERT_EQ(rows.size(), kCampaign.size() + 1);
    const auto& global = rows[0];
    EXPECT_TRUE(isWhole(global.rewardBtn));
    EXPECT_GT(whole(global.brackwaterRevard), 0);
    // The value is stored as a negative number, so a positive one in the sheet would be a mistake.
    EXPECT_LT(whole(global.civilRevard), 0) << "its absolute value is deducted";
    for (size_t c = 1; c < rows.size(); ++c) {
        const auto& row = rows[c];
        EXPECT_EQ(row.contract, std::to_string(c));
        EXPECT_FALSE(row.bossName.empty()) << c;
        EXPECT_FALSE(row.bossRang.empty()) << c;
        const auto& levels = kCampaign[c - 1];
        // Every row has ten level cells, while the contracts have between four and ten levels.
        // Contract 1 has four, so its cells 5 to 10 must be empty.
        for (int n = 1; n <= 10; ++n) {
            const std::string& cell = row.lvl(n);
            if (n > static_cast<int>(levels.size())) {
                EXPECT_EQ(cell, "") << "contract " << c << " lvl_" << n;
                continue;
            }
            const std::string& id = levels[n - 1];
            SCOPED_TRACE("contract " + std::to_string(c) + " lvl_" + std::to_string(n) + " = " + cell);
            // A shop cell is always -1, whichever shop it is; the shop's own number appears only
            // in the list above.
            if (id[0] == '-') {
                EXPECT_EQ(cell, "-1");
            } else if (id.back() == 'f' || id.back() == 'r') {
                // The mark for a gun or drive level stands at the end of the reward. Contract 2
                // has 7f as its fourth level, so that cell must be a whole number followed by f.
                ASSERT_EQ(cell.back(), id.back());
                EXPECT_TRUE(isWhole(cell.substr(0, cell.size() - 1)));
            } else {
                // Normal and boss levels carry a plain positive reward. The B in the list has no
                // counterpart in the cell.
                EXPECT_TRUE(isWhole(cell));
                EXPECT_GT(whole(cell), 0);
            }
        }
    }
}

// Checks that the ids match the row positions, that damage, zoom and weight lie within their own
// limits, and that no two weapons share the same five values.
TEST_F(Tables, WeaponsFeelDifferentAndStayWithinTheirBars) {
    G::weaponConfigLocal();
    const auto& w = G::weaponConfig->weapons;
    ASSERT_EQ(w.size(), 11u);
    std::set<std::string> feels;
    for (size_t i = 0; i < w.size(); ++i) {
        SCOPED_TRACE("weapon " + std::to_string(i));
        EXPECT_EQ(w[i].weaponId, std::to_string(i));
        // Each tuple is a value with its lower and upper limit. They are cells of text, so they
        // are checked as whole numbers before being compared; comparing the text would put 9 above
        // 10.
        for (auto [v, lo, hi] : {std::tuple{w[i].damage, w[i].damageMin, w[i].damageMax},
                                 std::tuple{w[i].zoom, w[i].zoomMin, w[i].zoomMax},
                                 std::tuple{w[i].weight, w[i].weightMin, w[i].weightMax}}) {
            ASSERT_TRUE(isWhole(v) && isWhole(lo) && isWhole(hi));
            EXPECT_LE(whole(lo), whole(v));
            EXPECT_LE(whole(v), whole(hi));
        }
        // The sensitivity may have a fraction, which is why it is not read with whole(). Text that
        // is not a number makes stof throw and the test fail.
        EXPECT_GT(std::stof(w[i].sens), 0.f);
        EXPECT_GE(w[i].magazineSize(0), 1);
        // The slashes keep neighbouring values apart, so 1 and 12 cannot look the same as 11 and
        // 2.
        feels.insert(w[i].damage + "/" + w[i].zoom + "/" + w[i].weight + "/" + w[i].sens + "/" + w[i].ammo);
    }
    EXPECT_EQ(feels.size(), w.size()) << "two weapons play the same";
    for (size_t i = 6; i < w.size(); ++i)
        EXPECT_GT(whole(w[i].damage), whole(w[0].damage)) << "epic weapon " << i << " hits harder than the first";
}

// Zoom speed is 100 minus zoom, held between 1 and 150: zoom 40 gives 60, 120 would give -20 and
// becomes 1, and -60 would give 160 and becomes 150. The magazine is ammo plus perk, held between
// 1 and 10: 5 + 2 gives 7, 9 + 3 becomes 10, and -3 becomes 1.
TEST_F(Tables, ZoomSpeedAndMagazineAreClamped) {
    struct Case {
        const char* zoom;
        const char* ammo;
        int perk;
        int zoomSpeed;
        int magazine;
    } cases[] = {
        {"120", "12", 0, 1, 10}, {"-60", "5", 0, 150, 5}, {"40", "5", 2, 60, 7},
        {"100", "0", 0, 1, 1},   {"99", "9", 3, 1, 10},   {"-50", "-3", 0, 150, 1},
    };
    for (const auto& c : cases) {
        // A row filled by hand is enough, since both methods work on the row's own text and need
        // no loaded table.
        WeaponConfigs row;
        row.zoom = c.zoom;
        row.ammo = c.ammo;
        EXPECT_EQ(row.zoomSpeed(), c.zoomSpeed) << "zoom " << c.zoom;
        EXPECT_EQ(row.magazineSize(c.perk), c.magazine) << "ammo " << c.ammo << " + " << c.perk;
    }
}

// Each name in the list must exist in the table. Further perks in the table are allowed, but their
// cost and value must be whole numbers too.
TEST_F(Tables, PerksCoverEveryShopSlot) {
    G::percConfigLocal();
    std::set<std::string> names;
    for (const auto& p : G::percConfig->percs) {
        names.insert(p.percName);
        EXPECT_TRUE(isWhole(p.cost)) << p.percName;
        EXPECT_TRUE(isWhole(p.value)) << p.percName;
    }
    for (const char* slot : {"smallAidKit", "bigAidKit", "smallArmor", "bigArmor", "oneAmmo", "threeAmmo", "reload",
                             "smallAmnesty", "bigAmnesty", "moreMoney", "secondLife", "explosivBullet",
                             "electroBullet", "twizeShot", "buckShot"})
        EXPECT_TRUE(names.count(slot)) << slot;
}

// The hero tables are matched by position as well as by id, so a row inserted in one of them must
// go into the others at the same place.
TEST_F(Tables, HeroesLevelsAndLootBoxesAgree) {
    G::heroLevelsConfigLocal();
    G::heroLevelsCostUpgradeConfigLocal();
    G::moreTokenUpgradeConfigLocal();
    G::lootBoxConfigLocal();
    G::chestRoomConfigLocal();
    const auto& heroes = G::heroLevelsConfig->heroLevelsConfigRow;
    ASSERT_EQ(heroes.size(), 6u);
    for (size_t h = 0; h < heroes.size(); ++h) {
        const auto& row = heroes[h];
        EXPECT_EQ(row.heroID, "H_" + std::to_string(h + 1));
        // Of the 20 level cells, six must name a perk and two a skin. The other twelve must be
        // empty, and any other text fails.
        int perks = 0, skins = 0;
        for (int n = 1; n <= 20; ++n) {
            const std::string& v = row.Level(n);
            // Searching backwards from position 0 can match only at the start, so this asks
            // whether the text begins with prk_.
            if (v.rfind("prk_", 0) == 0) ++perks;
            else if (v == "skin_2" || v == "skin_3") ++skins;
            else EXPECT_EQ(v, "") << row.heroID << " Level_" << n;
        }
        EXPECT_EQ(perks, 6) << row.heroID << ": one perk per hero perk slot";
        EXPECT_EQ(skins, 2) << row.heroID;
        // Generic because the two tables have different row types. There are 19 values for 20
        // levels, one for each step from a level to the next.
        auto expectPerLevel = [&](const auto& table) {
            // Guards the index below; on failure it leaves the lambda, and the outer loop goes on.
            ASSERT_GT(table.size(), h);
            EXPECT_EQ(table[h].heroID, row.heroID);
            for (int n = 1; n <= 19; ++n) EXPECT_GT(whole(table[h].lvl(n)), 0) << row.heroID << " lvl_" << n;
        };
        expectPerLevel(G::heroLevelsCostUpgradeConfig->heroLevelsCostUpgradeConfigRow);
        expectPerLevel(G::moreTokenUpgradeConfig->moreTokenUpgradeConfigRow);
    }
    const auto& boxes = G::lootBoxConfig->lootBoxRows;
    for (size_t i = 0; i < boxes.size(); ++i) {
        // Boxes begin with the second hero: row 0 belongs to H_2, and five rows reach H_6.
        EXPECT_EQ(boxes[i].heroID, "H_" + std::to_string(i + 2));
        for (int n = 1; n <= 3; ++n) {
            EXPECT_TRUE(isWhole(boxes[i].openChance(n)) && isWhole(boxes[i].money(n)) && isWhole(boxes[i].token(n)) &&
                        isWhole(boxes[i].superPrizeToken(n)))
                << "box row " << i << " box " << n;
        }
    }
    for (const auto& room : G::chestRoomConfig->chestRooms)
        EXPECT_LT(whole(room.minMoney), whole(room.maxMoney)) << "room " << room.chestroomId;
}

// A reload swaps in a new holder instead of editing the old one. Comparing the pointers shows
// whether a swap took place, and a holder obtained earlier keeps its rows.
TEST_F(Tables, CacheFilesReplaceOnlyWhenPresentAndReadable) {
    G loader;
    loader.setSources();
    G::gameConfigLocal();
    // A second reference to the offline table, used both to detect a swap and to check the old
    // rows after one.
    auto offline = G::gameConfig;

    loader.UpdateConfigContract();  // no file yet
    EXPECT_EQ(G::gameConfig, offline);

    test::writeFile(loader.info.Asset, "not json");
    loader.UpdateConfigContract();
    EXPECT_EQ(G::gameConfig, offline) << "a damaged cache keeps the loaded table";

    // Covers three irregular rows at once: an unknown member is ignored, a missing one stays
    // empty, and a number without quotes is taken as its text.
    test::writeFile(loader.info.Asset, R"([{"contract":"0","rewardBtn":"77","unknown":"x"},{"contract":1}])");
    loader.UpdateConfigContract();
    ASSERT_EQ(G::gameConfig->contracts.size(), 2u);
    EXPECT_EQ(G::gameConfig->contracts[0].rewardBtn, "77");
    EXPECT_EQ(G::gameConfig->contracts[0].bossName, "") << "a missing member stays empty";
    EXPECT_EQ(G::gameConfig->contracts[1].contract, "1") << "a bare number keeps its text";
    EXPECT_EQ(offline->contracts.size(), 9u) << "a holder kept by a user is not changed by a reload";

    // An empty array is readable, so it gives a table with no rows, while the damaged file above
    // was refused.
    test::writeFile(loader.infoLocalisationConfig.Asset, "[]");
    loader.UpdateConfigLocalisation();
    ASSERT_TRUE(G::localisationConfig);
    EXPECT_TRUE(G::localisationConfig->localisationConfigRow.empty());
    EXPECT_TRUE(eng::Debug::contains("localisationConfig:0"));
}

// A cell that holds an array or object is kept as compact JSON text. One nested far too deeply
// reads as empty, but its row still counts and the row before it is unharmed.
TEST_F(Tables, AWrappedCellKeepsItsTextButOneNestedBeyondReasonReadsEmpty) {
    G loader;
    loader.setSources();
    // 200000 levels of nesting, enough to exhaust the stack of code that handles each level with a
    // nested call.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    test::writeFile(loader.info.Asset, R"([{"contract":[1,[2]],"map":{"a":1}},{"contract":)" + deep + "}]");
    loader.UpdateConfigContract();
    ASSERT_EQ(G::gameConfig->contracts.size(), 2u);
    EXPECT_EQ(G::gameConfig->contracts[0].contract, "[1,[2]]");
    EXPECT_EQ(G::gameConfig->contracts[0].map, R"({"a":1})");
    EXPECT_EQ(G::gameConfig->contracts[1].contract, "");
}

// The holder must still exist when its resource is missing, so that code which walks the rows
// finds none instead of a null pointer. The log names the resource.
TEST_F(Tables, MissingOfflineResourceGivesATableWithoutRows) {
    // The test's data folder holds no such resource; TearDown puts the real content folder back.
    eng::Resources::setContentDir(dataDir());
    G::weaponConfigLocal();
    ASSERT_TRUE(G::weaponConfig);
    EXPECT_TRUE(G::weaponConfig->weapons.empty());
    EXPECT_TRUE(eng::Debug::contains("json/weaponConfOffline"));
}

// With no links set, each of the nine tables logs one error and then keeps its offline data, so a
// developer build remains playable.
TEST_F(Tables, DeveloperBuildWithoutLinksFallsBackToOfflineTables) {
    // The game core answers the loader's question; here the test does.
    G::developerBuild = [] { return true; };
    G loader;
    loader.Init();
    // Cleared straight after Init(), before any assertion can end the test and leave the static
    // hook set for later ones.
    G::developerBuild = nullptr;
    EXPECT_EQ(eng::Debug::count("Updated error no sheet link set"), 9u);
    ASSERT_TRUE(G::gameConfig && G::localisationConfig);
    EXPECT_EQ(G::gameConfig->contracts.size(), 9u);
    EXPECT_FALSE(G::localisationConfig->localisationConfigRow.empty());
}

// A release build must not even try to download. With no links set an attempt would log an error,
// so the absence of that message is the evidence.
TEST_F(Tables, ReleaseBuildReadsOfflineResourcesOnly) {
    G::developerBuild = [] { return false; };
    G loader;
    loader.Init();
    G::developerBuild = nullptr;
    EXPECT_FALSE(eng::Debug::contains("Updated error"));
    EXPECT_TRUE(eng::Debug::contains("RELEASE CONFIG:9"));
}

}  // namespace
