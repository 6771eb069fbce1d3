// The save file on disk: round trip, damaged or foreign files kept aside
// and replaced by defaults, and writes that never lose the old file.
#include <filesystem>
#include <functional>

#include <unistd.h>

#include "SaveText.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "game/core/GameSetting.h"
#include "game/core/SaveFile.h"
#include "game/core/SaveSerializer.h"
#include "support/EngineTest.h"

namespace fs = std::filesystem;

namespace {

// Every field away from its default, with shared and null-free strings.
Save unusual() {
    // The counter n gives each field its own value, so two fields swapped in the file would show
    // up as a difference.
    Save s;
    int n = 0;
    for (const Save::Field& f : Save::fields()) {
        // Counting starts at 1 before use: money, the first field, becomes 1001. A count from 0
        // would leave a float field in first place at 0.
        ++n;
        std::visit([&](auto p) {
            // Each field entry carries a pointer to member, so the visitor is compiled once per
            // field type and v refers straight into the record.
            auto& v = s.*p;
            using T = std::decay_t<decltype(v)>;
            // Multiples of 0.25 are exact in a float. The Chinese characters make a string's byte
            // length differ from its character count, and each string array repeats its first
            // element and holds an empty one.
            if constexpr (std::is_same_v<T, int32_t>) v = 1000 + n;
            else if constexpr (std::is_same_v<T, float>) v = 0.25f * float(n);
            else if constexpr (std::is_same_v<T, bool>) v = !v;
            else if constexpr (std::is_same_v<T, std::optional<std::string>>) v = "text " + std::to_string(n) + " 汉字";
            else if constexpr (std::is_same_v<T, std::optional<std::vector<int32_t>>>) v = std::vector<int32_t>{n, -n, 0};
            else v = std::vector<std::string>{"a" + std::to_string(n), "", "a" + std::to_string(n)};
        }, f.ptr);
    }
    return s;
}

class SaveFileTest : public test::EngineTest {};

TEST_F(SaveFileTest, LivesInTheDataFolderUnderTheGameFileName) {
    // The name is spelled out here and below, so a change to the constant, which would leave
    // players' existing files unfound, fails the test.
    EXPECT_EQ(SaveFile::path(), dataDir() + "/brackwater_relase_v3");
    EXPECT_EQ(GameSetting::GameFileName, "brackwater_relase_v3");
}

TEST_F(SaveFileTest, EveryFieldSurvivesAWriteAndARead) {
    Save s = unusual();
    ASSERT_TRUE(SaveFile::write(s));
    EXPECT_EQ(test::saveText(SaveFile::read()), test::saveText(s));
}

// This holds because read() applies no repairs; readRepaired() would fill such members in.
TEST_F(SaveFileTest, NullStringsAndArraysStayNull) {
    Save s = Save::blank();
    ASSERT_TRUE(SaveFile::write(s));
    Save back = SaveFile::read();
    EXPECT_FALSE(back.keyPicked.has_value());
    EXPECT_FALSE(back.HeroData.has_value());
    EXPECT_EQ(test::saveText(back), test::saveText(s));
}

// The bytes come from a function so that they are made inside the running test, not while the
// suite is being registered.
struct Damage {
    const char* name;
    std::function<std::string()> bytes;
    friend void PrintTo(const Damage& c, std::ostream* os) { *os << c.name; }
};

std::string validBytes() { return SaveSerializer::toBytes(Save()); }

// A stream whose class name claims 2 GiB.
std::string hugeDeclaredLength() {
    std::string b = validBytes();
    size_t at = b.find("Save");  // the class name's length prefix sits just before it
    // The name is shorter than 128 bytes, so its prefix is the single byte dropped here. The five
    // bytes put in its place carry seven bits each, lowest first: four full groups and a 7 give
    // 0x7fffffff, or 2147483647.
    return b.substr(0, at - 1) + std::string("\xff\xff\xff\xff\x07", 5) + b.substr(at);
}

std::string hugeArray() {
    std::string b = validBytes();
    // The first int array record: type 15, id, then the length.
    size_t at = b.find(std::string("\x0f", 1) + std::string("\x03\x00\x00\x00", 4));
    if (at == std::string::npos) return "no array";
    // Offset 5 skips the type byte and the four-byte id. The new length is little-endian
    // 0x7fffffff, far more elements than the file has bytes.
    b.replace(at + 5, 4, std::string("\xff\xff\xff\x7f", 4));
    return b;
}

std::string randomBytes() {
    std::string b(700, '\0');
    for (char& c : b) c = char(eng::Random::range(0, 256));
    return b;
}

std::string foreignClass() {
    std::string b = validBytes();
    // With the length unchanged the prefix still fits and the stream stays well formed, so only
    // the check of the class name can refuse it.
    b[b.find("Save") + 3] = 'X';  // "SavX": another class of the same size
    return b;
}

std::string wrongMemberType() {
    std::string b = validBytes();
    // The member types follow the names; "money" is the first, Primitive (0) -> String (1).
    size_t names = b.find("newHeroAttempt") + std::string("newHeroAttempt").size();
    // The type bytes start right after the last member name. This offset therefore depends on
    // newHeroAttempt being the last field; a field added behind it would have to take its place
    // here.
    b[names] = 1;
    return b;
}

// A record whose string array refers to one long string again and again:
// small on disk, gigabytes once every element is a string of its own.
std::string oneLongStringManyTimes() {
    std::string b;
    auto u8 = [&](int v) { b += char(uint8_t(v)); };
    // The bytes are copied in host order, which matches the format only on a little-endian
    // machine.
    auto i32 = [&](int32_t v) { b.append(reinterpret_cast<const char*>(&v), 4); };
    auto lps = [&](const std::string& s) {
        // The length goes out seven bits at a time, lowest first, with the high bit set while more
        // follow. 60000 becomes E0 D4 03: 96 + 84 * 128 + 3 * 16384.
        for (uint32_t n = uint32_t(s.size());; n >>= 7) {
            u8(int((n & 0x7F) | (n > 0x7F ? 0x80 : 0)));
            if (n <= 0x7F) break;
        }
        b += s;
    };
    u8(0), i32(1), i32(-1), i32(1), i32(0);
    u8(12), i32(2), lps("Lib");
    // One member is enough, since a record that lacks later fields is still accepted. The refusal
    // must come from the size.
    u8(5), i32(1), lps("Save"), i32(1), lps("HeroData"), u8(6), i32(2);
    u8(9), i32(3);
    u8(17), i32(3), i32(65536);
    u8(6), i32(4), lps(std::string(60000, 'x'));
    // The other 65535 elements are five-byte references, so the file stays under 400 KB while the
    // expanded strings would take 65536 * 60000 bytes, about 3.9 GB.
    for (int i = 1; i < 65536; ++i) u8(9), i32(4);
    u8(11);
    return b;
}

// The parameter comes in through WithParamInterface because the fixture already has a test base
// class; TestWithParam would add a second one.
class DamagedFileTest : public SaveFileTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedFileTest, IsKeptAsideAndTheDefaultRecordIsUsed) {
    const std::string bad = GetParam().bytes();
    // The bytes are put on disk directly, since SaveFile::write only takes a record and could not
    // produce them.
    test::writeFile(SaveFile::path(), bad);

    Save s = SaveFile::read();

    EXPECT_EQ(test::saveText(s), test::saveText(Save()));
    // The file is moved rather than copied: its old path must be free and the copy byte for byte
    // the same.
    EXPECT_FALSE(fs::exists(SaveFile::path()));
    EXPECT_EQ(test::readFile(SaveFile::path() + ".corrupt"), bad);
    EXPECT_TRUE(eng::Debug::contains("is damaged"));
    EXPECT_TRUE(eng::Debug::contains("kept it as " + SaveFile::path() + ".corrupt"));
}

// An empty file counts as damaged, unlike a file that does not exist. LastByteMissing loses only
// the end record and is refused even though all the values are there.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFileTest,
    ::testing::Values(Damage{"Empty", [] { return std::string(); }},
                      Damage{"Truncated", [] { std::string b = validBytes(); return b.substr(0, b.size() / 2); }},
                      Damage{"LastByteMissing", [] { std::string b = validBytes(); return b.substr(0, b.size() - 1); }},
                      Damage{"RandomBytes", randomBytes},
                      Damage{"HugeDeclaredLength", hugeDeclaredLength},
                      Damage{"HugeArray", hugeArray},
                      Damage{"ForeignClass", foreignClass},
                      Damage{"WrongMemberType", wrongMemberType},
                      Damage{"OneLongStringManyTimes", oneLongStringManyTimes},
                      Damage{"Text", [] { return std::string("{\"money\": 5}"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveFileTest, ASecondDamagedFileDoesNotOverwriteTheFirstCopy) {
    test::writeFile(SaveFile::path(), "first");
    // The result is dropped; the call is made for its side effect of moving the file aside.
    SaveFile::read();
    test::writeFile(SaveFile::path(), "second");
    SaveFile::read();
    EXPECT_EQ(test::readFile(SaveFile::path() + ".corrupt"), "first");
    EXPECT_EQ(test::readFile(SaveFile::path() + ".corrupt.2"), "second");
}

TEST_F(SaveFileTest, AnOversizedFileIsKeptAside) {
    // A whole valid record stands in front of the padding, so the file is over the limit by that
    // record's length.
    test::writeFile(SaveFile::path(), validBytes() + std::string(SaveFile::kMaxFileBytes, 'x'));
    EXPECT_EQ(SaveFile::read().currLevel, 1);
    EXPECT_TRUE(fs::exists(SaveFile::path() + ".corrupt"));
}

TEST_F(SaveFileTest, AWriteThatCannotReachTheRenameLeavesTheOldFileWhole) {
    Save old = unusual();
    ASSERT_TRUE(SaveFile::write(old));
    // The old record has to be on disk before its bytes are taken for the comparison.
    ASSERT_TRUE(SaveFile::flush());
    const std::string before = test::readFile(SaveFile::path());
    fs::create_directory(SaveFile::path() + ".tmp");  // the temporary file cannot be created

    // The result is not checked here because the disk work may come later; the failure is reported
    // by flush.
    SaveFile::write(Save());
    EXPECT_FALSE(SaveFile::flush());

    EXPECT_EQ(test::readFile(SaveFile::path()), before);
    // After the failed write, read() must answer with the old record again, not with the one that
    // never reached the disk.
    EXPECT_EQ(test::saveText(SaveFile::read()), test::saveText(old));
    EXPECT_TRUE(eng::Debug::contains("was not written"));
}

TEST_F(SaveFileTest, AHalfWrittenTemporaryFileFromACrashIsIgnored) {
    Save old = unusual();
    ASSERT_TRUE(SaveFile::write(old));
    // The leftover is from an earlier run: this run's write is on disk first.
    ASSERT_TRUE(SaveFile::flush());
    std::string partial = validBytes();
    // The leftover holds only the first 40 bytes of a record. Reading must not look at it, and the
    // next write must get past it.
    test::writeFile(SaveFile::path() + ".tmp", partial.substr(0, 40));

    EXPECT_EQ(test::saveText(SaveFile::read()), test::saveText(old));
    ASSERT_TRUE(SaveFile::write(Save()));
    EXPECT_EQ(test::saveText(SaveFile::read()), test::saveText(Save()));
}

TEST_F(SaveFileTest, AFileThePreviousStartDiedOnIsKeptAside) {
    // The record itself is sound, so the marker is the only cause for setting it aside.
    const std::string good = SaveSerializer::toBytes(unusual());
    test::writeFile(SaveFile::path(), good);
    // The marker a start leaves while it reads, with a process id no process has.
    test::writeFile(SaveFile::path() + ".reading", "2147483000");

    EXPECT_EQ(test::saveText(SaveFile::read()), test::saveText(Save()));

    EXPECT_EQ(test::readFile(SaveFile::path() + ".corrupt"), good);
    EXPECT_TRUE(eng::Debug::contains("stopped before its first level frame"));
    // A marker left in place would make the next start look like another crash.
    EXPECT_FALSE(fs::exists(SaveFile::path() + ".reading")) << "the next start reads normally";
}

TEST_F(SaveFileTest, AMarkerOfAProcessStillRunningIsNoCrash) {
    // Another holder of the same folder (the program that started this one) is reading it.
    ASSERT_TRUE(SaveFile::write(unusual()));
    ASSERT_TRUE(SaveFile::flush());
    // The parent process is alive while the test runs and has an id other than this process's own.
    test::writeFile(SaveFile::path() + ".reading", std::to_string(::getppid()));

    EXPECT_EQ(test::saveText(SaveFile::read()), test::saveText(unusual()));
    EXPECT_FALSE(fs::exists(SaveFile::path() + ".corrupt"));
}

TEST_F(SaveFileTest, AReadRightAfterAWriteSeesTheNewRecordBeforeItIsOnDisk) {
    Save older = unusual(), newer = unusual();
    newer.money = 4242;
    ASSERT_TRUE(SaveFile::write(older));
    ASSERT_TRUE(SaveFile::write(newer));
    EXPECT_EQ(SaveFile::read().money, 4242);
    ASSERT_TRUE(SaveFile::flush());
    // The file is parsed directly because read() may answer from a record not yet on disk, which
    // would prove nothing about the file.
    auto back = SaveSerializer::fromBytes(test::readFile(SaveFile::path()), nullptr);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->money, 4242) << "the newest record is the one left on disk";
}

TEST_F(SaveFileTest, ResetWritesANewDefaultRecord) {
    ASSERT_TRUE(SaveFile::write(unusual()));
    ASSERT_TRUE(SaveFile::reset());
    EXPECT_EQ(test::saveText(SaveFile::read()), test::saveText(Save()));
}

}  // namespace
