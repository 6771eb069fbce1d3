// The progress record: first-start defaults, field order, and the repairs
// each holder applies on load, with when the record is written back.
#include <functional>

#include <sys/stat.h>

#include "SaveText.h"
#include "engine/core/Debug.h"
#include "game/core/Save.h"
#include "game/core/SaveFile.h"
#include "game/core/SaveSerializer.h"
#include "support/EngineTest.h"

namespace {

// The quotes belong to the value, because a field's text form puts strings in quotes. It has to be
// defined above the tables that use it, as globals in one file are initialised from top to bottom,
// and its length serves to cut a longer text in HeroDataShort.
const std::string kHero1 = "\"H_1,1,1,[open|close|close],[close|close|close|close|close|close]\"";

// The value is held in its text form, so one table can cover numbers, flags, strings and arrays.
// It is a std::string because the HeroData entry is put together at run time.
struct Expected {
    const char* field;
    std::string text;
};

// The whole record of a first start, in file order.
const std::vector<Expected> kFirstStart = {
    {"money", "0"}, {"token", "0"}, {"currConstact", "1"}, {"currLevel", "1"}, {"levelCountForAds", "0"},
    {"timeToDamageHeroHelp", "0"}, {"musucEnable", "true"}, {"vibroEnable", "true"}, {"setGDPR", "false"},
    {"closeStar", "false"}, {"countRateShow", "0"}, {"doNotShowStar", "false"}, {"timeToCloseStar", "\"\""},
    {"openSkinPers", "[2,0,0,0,0,0]"}, {"currSkinPers", "0"}, {"openNormalWeapon", "[2,0,0,0,0,0]"},
    {"openEpicWeapon", "[0,0,0,0,0]"}, {"currWeapon", "0"}, {"maxHPHero", "100"}, {"maxDefenceHero", "100"},
    {"currHPHero", "100"}, {"currDefenceHero", "0"}, {"damageHero", "60"}, {"currStarCops", "0"},
    {"bulletCountNew", "0"}, {"reloadSpeed", "1"}, {"moreMoneyPerk", "1"}, {"secondLifePerk", "false"},
    {"lvl_13_ready", "false"}, {"lvl_23_ready", "false"}, {"explosivBulletPerk", "false"},
    {"freezBulletPerk", "false"}, {"electroBulletPerk", "false"}, {"twizeShotPerk", "false"},
    {"buckShotPerk", "false"}, {"threeAmmoPerk", "false"}, {"sensivity", "2.5"}, {"sensivityIdle", "5"},
    {"sensivityFPS", "2.5"}, {"sensivityFPSIdle", "5"}, {"sensScope", "6"}, {"keyCount", "0"},
    {"keyPicked", "\"\""}, {"chestRoomId", "1"}, {"lootBoxRoomId", "1"}, {"lootBoxLoadNextStage", "false"},
    {"lootBoxHeroOpen", "[\"\",\"\",\"\",\"\",\"\"]"},
    {"HeroData", "[" + kHero1 + ",\"H_2,1,1,[open|close|close],[close|close|close|close|close|close]\","
                 "\"H_3,1,1,[open|close|close],[close|close|close|close|close|close]\","
                 "\"H_4,1,1,[open|close|close],[close|close|close|close|close|close]\","
                 "\"H_5,1,1,[open|close|close],[close|close|close|close|close|close]\","
                 "\"H_6,1,1,[open|close|close],[close|close|close|close|close|close]\"]"},
    {"currHeroId", "\"H_1\""}, {"newHeroAttempt", "\"\""},
};

// The fixture gives tests a way to place a record on disk and to tell whether the file has been
// replaced since.
class SaveRecordTest : public test::EngineTest {
protected:
    // The bytes go to disk directly and not through SaveFile::write, so no write is pending when
    // the test begins and any later change of the file comes from the load.
    void store(const Save& s) { test::writeFile(SaveFile::path(), SaveSerializer::toBytes(s)); }
    // A write renames a new file over the old one, so a rewrite with the
    // same bytes still shows as another file.
    static ino_t fileId() {
        struct stat st {};
        // 0 stands for a file that is not there, so a file that appears later also counts as
        // changed.
        return ::stat(SaveFile::path().c_str(), &st) == 0 ? st.st_ino : 0;
    }
};

TEST_F(SaveRecordTest, FirstStartWithoutFileHasEveryDefaultInFileOrder) {
    Save s = SaveFile::read();
    const auto& fields = Save::fields();
    // The loop indexes both lists by position, so a field added to only one of them must stop the
    // test here.
    ASSERT_EQ(fields.size(), kFirstStart.size());
    for (size_t i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE(kFirstStart[i].field);
        // Name and position are checked together: moving a field fails here even when its default
        // equals that of its neighbour.
        EXPECT_STREQ(fields[i].name, kFirstStart[i].field);
        EXPECT_EQ(test::saveFieldText(s, fields[i].ptr), kFirstStart[i].text);
    }
}

TEST_F(SaveRecordTest, FirstStartIsWrittenByTheLevelLoadAndReadsBackTheSame) {
    Save s = SaveFile::readRepaired();  // token 0 counts as a repair, so a first start writes the file
    // The write may still be pending when readRepaired returns, so the file can be examined only
    // after a flush.
    ASSERT_TRUE(SaveFile::flush());
    ASSERT_FALSE(test::readFile(SaveFile::path()).empty());
    EXPECT_EQ(test::saveText(SaveFile::read()), test::saveText(s));
    // The repair of token turns 0 into 0, so the record still equals the defaults although it was
    // written.
    EXPECT_EQ(test::saveText(s), test::saveText(Save()));
}

// The stored function changes a healthy record before it goes to disk. Field and expected give one
// member's text after the load, and writtenBack says whether the load must have replaced the file.
struct RepairCase {
    const char* name;
    std::function<void(Save&)> stored;
    const char* field;
    std::string expected;
    bool writtenBack;
    friend void PrintTo(const RepairCase& c, std::ostream* os) { *os << c.name; }
};

// A stored record that needs no repair: token 0 would count as one.
Save healthy() {
    Save s;
    s.token = 7;
    return s;
}

class LevelRepairTest : public SaveRecordTest, public ::testing::WithParamInterface<RepairCase> {};

TEST_P(LevelRepairTest, RepairsTheFieldAndWritesBackOnlyWhenAFixApplied) {
    const RepairCase& c = GetParam();
    Save stored = healthy();
    c.stored(stored);
    store(stored);
    // The id is taken after the store and before the load, so that only a write made by the load
    // can change it.
    const ino_t before = fileId();

    Save loaded = SaveFile::readRepaired();
    // Without the flush a pending write would not show in the file id yet, and a written-back case
    // would look untouched.
    ASSERT_TRUE(SaveFile::flush());

    // The member is known only by name, so the field list is searched for the pointer that reads
    // it.
    for (const Save::Field& f : Save::fields())
        if (std::string(f.name) == c.field) {
            EXPECT_EQ(test::saveFieldText(loaded, f.ptr), c.expected);
        }
    // This checks both directions: a needed repair must reach the disk, and a healthy record must
    // not cause a write.
    EXPECT_EQ(fileId() != before, c.writtenBack);
    if (c.writtenBack) {
        // Only a written-back record can be compared with the file. In FirstSkinAlwaysOwned the
        // loaded record has 2 as its first skin while the file still holds 1.
        EXPECT_EQ(test::saveText(SaveFile::read()), test::saveText(loaded));
    }
}

// Repairs do not always restore the default: a low sensivity becomes 3 and a low sensivityFPS 5,
// though both start at 2.5. The lower bound is 1, so 0.99 is replaced and 1.0 kept. Short lists
// keep their entries and are padded, {2,1} becoming [2,1,0,0,0,0]. Setting the first skin or
// weapon to 2 does not by itself cause a write, while a token of 0 does. HeroDataShort skips
// kHero1.size() + 2 characters of the default text: the opening bracket, the first hero and the
// comma.
INSTANTIATE_TEST_SUITE_P(
    Steps, LevelRepairTest,
    ::testing::Values(
        RepairCase{"Healthy", [](Save&) {}, "token", "7", false},
        RepairCase{"SkinsMissing", [](Save& s) { s.openSkinPers.reset(); }, "openSkinPers", "[2,0,0,0,0,0]", true},
        RepairCase{"FirstSkinAlwaysOwned", [](Save& s) { (*s.openSkinPers)[0] = 1; }, "openSkinPers",
                   "[2,0,0,0,0,0]", false},
        RepairCase{"SkinsTooShort", [](Save& s) { s.openSkinPers = std::vector<int32_t>{2, 1}; }, "openSkinPers",
                   "[2,1,0,0,0,0]", true},
        RepairCase{"WeaponsMissing", [](Save& s) { s.openNormalWeapon.reset(); }, "openNormalWeapon",
                   "[2,0,0,0,0,0]", true},
        RepairCase{"FirstWeaponAlwaysOwned", [](Save& s) { (*s.openNormalWeapon)[0] = 0; }, "openNormalWeapon",
                   "[2,0,0,0,0,0]", false},
        RepairCase{"WeaponsEmpty", [](Save& s) { s.openNormalWeapon = std::vector<int32_t>{}; }, "openNormalWeapon",
                   "[2,0,0,0,0,0]", true},
        RepairCase{"EpicMissing", [](Save& s) { s.openEpicWeapon.reset(); }, "openEpicWeapon", "[0,0,0,0,0]", true},
        RepairCase{"DamageNot60", [](Save& s) { s.damageHero = 75; }, "damageHero", "60", true},
        RepairCase{"MaxHpBelow100", [](Save& s) { s.maxHPHero = 99; }, "maxHPHero", "100", true},
        RepairCase{"MaxHpAbove100Kept", [](Save& s) { s.maxHPHero = 150; }, "maxHPHero", "150", false},
        RepairCase{"StarTimeMissing", [](Save& s) { s.timeToCloseStar.reset(); }, "timeToCloseStar", "\"\"", true},
        RepairCase{"BulletsNegative", [](Save& s) { s.bulletCountNew = -3; }, "bulletCountNew", "0", true},
        RepairCase{"SensivityLow", [](Save& s) { s.sensivity = 0.5f; }, "sensivity", "3", true},
        RepairCase{"SensivityIdleLow", [](Save& s) { s.sensivityIdle = 0.5f; }, "sensivityIdle", "5", true},
        RepairCase{"SensivityFPSLow", [](Save& s) { s.sensivityFPS = 0.5f; }, "sensivityFPS", "5", true},
        RepairCase{"SensivityFPSIdleLow", [](Save& s) { s.sensivityFPSIdle = 0.99f; }, "sensivityFPSIdle", "5", true},
        RepairCase{"SensScopeLow", [](Save& s) { s.sensScope = 0; }, "sensScope", "6", true},
        RepairCase{"SensivityOneKept", [](Save& s) { s.sensivity = 1.0f; }, "sensivity", "1", false},
        RepairCase{"KeysPickedMissing", [](Save& s) { s.keyPicked.reset(); }, "keyPicked", "\"\"", true},
        RepairCase{"TokenZero", [](Save& s) { s.token = 0; }, "token", "0", true},
        RepairCase{"TokenNegative", [](Save& s) { s.token = -5; }, "token", "0", true},
        RepairCase{"HeroIdEmpty", [](Save& s) { s.currHeroId = std::string(); }, "currHeroId", "\"H_1\"", true},
        RepairCase{"HeroIdMissing", [](Save& s) { s.currHeroId.reset(); }, "currHeroId", "\"H_1\"", true},
        RepairCase{"HeroDataMissing", [](Save& s) { s.HeroData.reset(); }, "HeroData",
                   test::saveFieldText(Save(), &Save::HeroData), true},
        RepairCase{"HeroDataShort", [](Save& s) { s.HeroData = std::vector<std::string>{"H_1,4,2,[open|open|close],[prk_health|close|close|close|close|close]"}; },
                   "HeroData",
                   "[\"H_1,4,2,[open|open|close],[prk_health|close|close|close|close|close]\"," +
                       test::saveFieldText(Save(), &Save::HeroData).substr(kHero1.size() + 2),
                   true},
        RepairCase{"LootBoxHeroesMissing", [](Save& s) { s.lootBoxHeroOpen.reset(); }, "lootBoxHeroOpen",
                   "[\"\",\"\",\"\",\"\",\"\"]", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The repairs belong to readRepaired. A plain read must return 75 and the absent list as they are,
// though the level load would turn them into 60 and [2,0,0,0,0,0].
TEST_F(SaveRecordTest, ReadersOtherThanTheLevelUseTheRecordAsStored) {
    Save stored = healthy();
    stored.damageHero = 75;
    stored.openSkinPers.reset();
    store(stored);
    Save s = SaveFile::read();
    EXPECT_EQ(s.damageHero, 75);
    EXPECT_FALSE(s.openSkinPers.has_value());
}

// Here repair calls one holder's method on a record in memory, and changed is the result that
// method must return.
struct HolderCase {
    const char* name;
    std::function<void(Save&)> stored;
    std::function<bool(Save&)> repair;
    const char* field;
    std::string expected;
    bool changed;
    friend void PrintTo(const HolderCase& c, std::ostream* os) { *os << c.name; }
};

// No file is touched, so the engine fixture and its data folder are not needed.
class HolderRepairTest : public ::testing::TestWithParam<HolderCase> {};

TEST_P(HolderRepairTest, RepairsOnlyWhatThatHolderOwns) {
    const HolderCase& c = GetParam();
    Save s = healthy();
    s.damageHero = 75;  // only the level controller fixes this
    c.stored(s);
    // The call is both the action and the check: the fields examined below are those it has just
    // repaired.
    EXPECT_EQ(c.repair(s), c.changed);
    for (const Save::Field& f : Save::fields())
        if (std::string(f.name) == c.field) {
            EXPECT_EQ(test::saveFieldText(s, f.ptr), c.expected);
        }
    // The value 75 would be reset to 60 by the level's repairs, so its survival shows that the
    // holder's method did not run them all.
    EXPECT_EQ(s.damageHero, 75);
}

// Setting the first skin back to 2 counts as a change here, whereas the level load does the same
// in FirstSkinAlwaysOwned without a write. A loot box list that is present gives false.
// repairHeroes covers both the hero id and the hero data, so one method serves the last two cases.
INSTANTIATE_TEST_SUITE_P(
    Holders, HolderRepairTest,
    ::testing::Values(
        HolderCase{"LobbySkinsMissing", [](Save& s) { s.openSkinPers.reset(); },
                   [](Save& s) { return s.repairOpenSkinPers(); }, "openSkinPers", "[2,0,0,0,0,0]", true},
        HolderCase{"LobbyFirstSkinWrittenBackAlways", [](Save& s) { (*s.openSkinPers)[0] = 0; },
                   [](Save& s) { return s.repairOpenSkinPers(); }, "openSkinPers", "[2,0,0,0,0,0]", true},
        HolderCase{"LootBoxListMissing", [](Save& s) { s.lootBoxHeroOpen.reset(); },
                   [](Save& s) { return s.repairLootBoxHeroOpen(); }, "lootBoxHeroOpen",
                   "[\"\",\"\",\"\",\"\",\"\"]", true},
        HolderCase{"LootBoxListPresent", [](Save&) {}, [](Save& s) { return s.repairLootBoxHeroOpen(); },
                   "lootBoxHeroOpen", "[\"\",\"\",\"\",\"\",\"\"]", false},
        HolderCase{"HeroLobbyEmptyId", [](Save& s) { s.currHeroId = std::string(); },
                   [](Save& s) { return s.repairHeroes(); }, "currHeroId", "\"H_1\"", true},
        HolderCase{"HeroLobbyDataMissing", [](Save& s) { s.HeroData.reset(); },
                   [](Save& s) { return s.repairHeroes(); }, "HeroData",
                   test::saveFieldText(Save(), &Save::HeroData), true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
