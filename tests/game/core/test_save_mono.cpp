// Interop with .NET's BinaryFormatter through mono: files we write load
// there, files written there load here, including an older record.
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "MonoSaveTool.h"
#include "SaveText.h"
#include "engine/core/Debug.h"
#include "game/core/SaveFile.h"
#include "game/core/nrbf/NrbfReader.h"
#include "support/EngineTest.h"

namespace fs = std::filesystem;

namespace {

using test::MonoTool;
using test::Shell;

class SaveMonoTest : public test::EngineTest {
protected:
    // The helper returns a value, so it can only record a failure and not end the test as an
    // ASSERT would. Callers check ok() again and return.
    const MonoTool& tool(bool old = false) {
        const MonoTool& t = MonoTool::get(old);
        if (!t.ok()) ADD_FAILURE() << t.error();
        return t;
    }
};

// Fields not set here keep their first-start values. The writes through the optional arrays need
// Save() to have filled them, with at least three skins and five epic weapons.
Save unusual() {
    Save s;
    s.money = 987654;
    s.token = 42;
    s.currConstact = 15;
    s.currLevel = 133;
    s.timeToDamageHeroHelp = 0.6f;
    s.vibroEnable = false;
    s.timeToCloseStar = "638412345678901234";
    (*s.openSkinPers)[2] = 1;
    (*s.openEpicWeapon)[4] = 6;
    s.currWeapon = 10;
    s.reloadSpeed = 1.5f;
    s.buckShotPerk = true;
    s.sensScope = 7.75f;
    s.keyCount = 3;
    s.keyPicked = "5|level_27";
    (*s.lootBoxHeroOpen)[0] = "H_2";
    (*s.HeroData)[1] = "H_2,3,2,[open|open|close],[prk_health|close|close|close|close|close]";
    s.currHeroId = "H_2";
    s.newHeroAttempt = "H_2";
    return s;
}

// A plain function pointer is enough for make, because unusual, Save::blank and a lambda without
// captures all convert to one.
struct Written {
    const char* name;
    Save (*make)();
    friend void PrintTo(const Written& c, std::ostream* os) { *os << c.name; }
};

class MonoReadsOurFileTest : public SaveMonoTest, public ::testing::WithParamInterface<Written> {};

TEST_P(MonoReadsOurFileTest, EveryFieldArrivesUnchanged) {
    const MonoTool& t = tool();
    if (!t.ok()) return;
    Save s = GetParam().make();
    ASSERT_TRUE(SaveFile::write(s));
    std::string failure;
    auto theirs = t.read(SaveFile::path(), &failure);
    // A tool that failed is reported with its own message before its text is compared with ours.
    ASSERT_TRUE(failure.empty()) << failure;
    EXPECT_EQ(theirs, test::saveText(s));
}

// Defaults and Played have every string and array present; NullMembers sends the absent ones,
// which must arrive as null on the other side.
INSTANTIATE_TEST_SUITE_P(Records, MonoReadsOurFileTest,
                         ::testing::Values(Written{"Defaults", [] { return Save(); }}, Written{"Played", unusual},
                                           Written{"NullMembers", Save::blank}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveMonoTest, WeReadWhatMonoWritesIncludingSharedStrings) {
    const MonoTool& t = tool();
    if (!t.ok()) return;
    // The tool writes straight to the game's own path, so SaveFile::read below takes the file as
    // mono left it.
    Shell w = t.write(SaveFile::path());
    ASSERT_EQ(w.status, 0) << w.out;

    // .NET writes the interned empty string once and refers to it after.
    const std::string bytes = test::readFile(SaveFile::path());
    // The stream is parsed at record level because a loaded Save no longer shows which strings
    // shared a record.
    auto doc = nrbf::NrbfReader::parse(bytes, nullptr);
    ASSERT_TRUE(doc);
    int empties = 0;
    for (const auto& [id, o] : doc->objects) empties += o.kind == nrbf::Object::Kind::String && o.text.empty();
    EXPECT_EQ(empties, 1);

    Save ours = SaveFile::read();
    // Without this check a refused file could pass for a loaded one, as read() then returns a
    // default record.
    EXPECT_FALSE(eng::Debug::contains("damaged"));
    std::string failure;
    EXPECT_EQ(test::saveText(ours), t.read(SaveFile::path(), &failure));
    // These literals are the values the tool stores; they show that the data came from its file
    // and not from our defaults.
    EXPECT_EQ(ours.currLevel, 73);
    EXPECT_EQ(*ours.keyPicked, "3|level_11,4|level_19");
    EXPECT_EQ(*ours.newHeroAttempt, "");
    EXPECT_EQ((*ours.lootBoxHeroOpen)[1], "H_3");
}

TEST_F(SaveMonoTest, AnOlderRecordLoadsWithLaterFieldsAbsentAndIsRepairedForBothSides) {
    const MonoTool& old = tool(true);
    if (!old.ok()) return;
    Shell w = old.write(SaveFile::path());
    ASSERT_EQ(w.status, 0) << w.out;

    // read() repairs nothing, so a member stored as null and one missing from the record both show
    // as an absent optional.
    Save read = SaveFile::read();
    EXPECT_EQ(read.money, 12345);
    EXPECT_EQ(read.keyCount, 2);
    EXPECT_FALSE(read.openEpicWeapon.has_value());  // written as null
    EXPECT_FALSE(read.lootBoxHeroOpen.has_value());  // not in the older record at all
    EXPECT_FALSE(read.HeroData.has_value());
    EXPECT_FALSE(read.currHeroId.has_value());

    // This call reads the same file again, fills in what is absent and writes the result back.
    Save repaired = SaveFile::readRepaired();
    EXPECT_EQ(*repaired.openEpicWeapon, std::vector<int32_t>(5, 0));
    EXPECT_EQ(*repaired.currHeroId, "H_1");
    EXPECT_EQ(*repaired.HeroData, Save::defaultHeroData());
    EXPECT_EQ(*repaired.lootBoxHeroOpen, std::vector<std::string>(5));

    // The repaired file is read by the tool for the current record, since the older one lacks the
    // added fields.
    const MonoTool& current = tool();
    if (!current.ok()) return;
    std::string failure;
    auto theirs = current.read(SaveFile::path(), &failure);
    ASSERT_TRUE(failure.empty()) << failure;
    EXPECT_EQ(theirs, test::saveText(repaired));
}

}  // namespace
