// The game against save files it did not write: started on each committed
// hostile save it boots into a level on defaults and keeps the file aside;
// reading the worst files up to the size limit stays within 200 MB; killed
// with SIGKILL at any moment while it saves, the file it leaves always reads
// back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/Paths.h"
#include "game/core/SaveFile.h"
#include "game/core/SaveSerializer.h"
#include "support/EngineTest.h"
#include "support/NrbfStream.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

const std::string kFileName = "brackwater_relase_v3";

pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {}) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The extra variables come first: the first of two equal names wins.
    std::vector<std::string> env(extraEnv);
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.emplace_back("MARKSMAN_QUIET=1");
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int waitFor(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A returning player's folder: no start-up notices stand before the level.
std::string returningPlayerDir(const std::string& tag) {
    const std::string dir = test::makeTempDir(tag);
    test::writeFile(dir + "/prefs.json", R"({"FirstPlay":1})");
    return dir;
}

std::vector<fs::path> hostileSaves() {
    std::vector<fs::path> files;
    for (const char* dir : {"save_record", "save_reader"})
        for (const auto& e : fs::directory_iterator(std::string(MARKSMAN_SOURCE_DIR) + "/tests/fuzz/crashes/" + dir))
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(HostileSaves, TheGameBootsIntoALevelAndKeepsTheBadFileAside) {
    auto files = hostileSaves();
    ASSERT_GE(files.size(), 4u);
    for (const fs::path& f : files) {
        SCOPED_TRACE(f.filename().string());
        const std::string dir = returningPlayerDir("hostile");
        const std::string bad = test::readFile(f.string());
        test::writeFile(dir + "/" + kFileName, bad);
        pid_t pid = spawn({MARKSMAN_EXECUTABLE, "--headless", "--frames", "240", "--data-dir", dir, "--log",
                           dir + "/log"});
        ASSERT_GT(pid, 0);
        ASSERT_EQ(waitFor(pid), 0);

        // The level controller's first save: the level started and wrote its record.
        auto now = SaveSerializer::fromBytes(test::readFile(dir + "/" + kFileName), nullptr);
        ASSERT_TRUE(now) << "the game left a save it cannot read";
        EXPECT_GE(now->levelCountForAds, 1);
        if (!SaveSerializer::fromBytes(bad, nullptr)) {
            EXPECT_EQ(test::readFile(dir + "/" + kFileName + ".corrupt"), bad);
            EXPECT_NE(test::readFile(dir + "/log").find("is damaged"), std::string::npos);
            EXPECT_EQ(now->currLevel, 1) << "defaults";
        }
        EXPECT_FALSE(fs::exists(dir + "/" + kFileName + ".reading")) << "an orderly run leaves no marker";
        fs::remove_all(dir);
    }
}

TEST(HostileSaves, AStartThatDiedAfterReadingMakesTheNextOneStartOnDefaults) {
    const std::string dir = returningPlayerDir("hostile");
    Save s;
    s.currLevel = 7;
    const std::string good = SaveSerializer::toBytes(s);
    test::writeFile(dir + "/" + kFileName, good);
    test::writeFile(dir + "/" + kFileName + ".reading", "2147483000");  // a start that is gone
    pid_t pid = spawn({MARKSMAN_EXECUTABLE, "--headless", "--frames", "240", "--data-dir", dir});
    ASSERT_GT(pid, 0);
    ASSERT_EQ(waitFor(pid), 0);
    EXPECT_EQ(test::readFile(dir + "/" + kFileName + ".corrupt"), good);
    auto now = SaveSerializer::fromBytes(test::readFile(dir + "/" + kFileName), nullptr);
    ASSERT_TRUE(now);
    EXPECT_EQ(now->currLevel, 1);
    fs::remove_all(dir);
}

// The worst a file up to the size limit can hold, one of each kind: every
// budget of the reader and the record filled to its edge or just past it.
struct SizedSave {
    std::string name;
    std::string bytes;
};

std::string stream(const std::function<void(test::NrbfStream&)>& body) {
    test::NrbfStream s;
    s.header().library(2);
    body(s);
    s.u8(11);
    return s.b;
}

// A record whose two string arrays hold 65536 references each to one
// string of 64 KB: each element is a copy once read.
std::string oneLongStringEverywhere() {
    Save s;
    const std::string mark = "@@one long string@@";
    s.HeroData = std::vector<std::string>(65536, mark);
    s.lootBoxHeroOpen = std::vector<std::string>(65536, mark);
    std::string bytes = SaveSerializer::toBytes(s);
    test::NrbfStream longer;
    longer.str(std::string(64u << 10, 'x'));
    const std::string written = char(mark.size()) + mark;
    bytes.replace(bytes.find(written), written.size(), longer.b);
    return bytes;
}

std::vector<SizedSave> worstSavesUpToTheSizeLimit() {
    std::vector<SizedSave> out;
    out.push_back({"null runs filling the value budget", stream([](test::NrbfStream& s) {
                       for (int a = 0; a < 4; ++a) s.u8(16).i32(a + 1).i32(65536).u8(14).i32(65536);
                   })});
    out.push_back({"null runs past the value budget", stream([](test::NrbfStream& s) {
                       for (int a = 0; a < 60000; ++a) s.u8(16).i32(a + 1).i32(65536).u8(14).i32(65536);
                   })});
    out.push_back({"byte arrays filling the value budget", stream([](test::NrbfStream& s) {
                       for (int a = 0; a < 4; ++a) s.u8(15).i32(a + 1).i32(65536).u8(2).u8(7).b.append(65535, '\7');
                   })});
    out.push_back({"one layout of 1024 members reused", stream([](test::NrbfStream& s) {
                       s.u8(5).i32(1).str("C").i32(1024);
                       for (int i = 0; i < 1024; ++i) s.str(std::string(200, char('a' + i % 26)));
                       for (int i = 0; i < 1024; ++i) s.u8(2);
                       s.i32(2);
                       for (int i = 0; i < 1024; ++i) s.u8(10);
                       for (int o = 0; o < 700; ++o) {
                           s.u8(1).i32(o + 10).i32(1);
                           for (int i = 0; i < 1024; ++i) s.u8(10);
                       }
                   })});
    out.push_back({"65535 short strings", stream([](test::NrbfStream& s) {
                       for (int i = 0; i < 65535; ++i) s.u8(6).i32(i + 1).str("s" + std::to_string(1000000 + i));
                   })});
    out.push_back({"strings of 64 KB up to the text budget", stream([](test::NrbfStream& s) {
                       for (int i = 0; i < 15; ++i) s.u8(6).i32(i + 1).str(std::string(64u << 10, char('a' + i)));
                   })});
    out.push_back({"libraries of distinct ids before the root", stream([](test::NrbfStream& s) {
                       for (int i = 0; i < 110000; ++i) s.u8(12).i32(i + 3).str("L");
                       s.u8(6).i32(1).str("root");
                   })});
    out.push_back({"one long string everywhere in a record", oneLongStringEverywhere()});
    Save many;
    many.HeroData.emplace();
    for (int i = 0; i < 60000; ++i) many.HeroData->push_back("hero" + std::to_string(100000 + i));
    out.push_back({"a record of 60000 distinct strings", SaveSerializer::toBytes(many)});
    std::mt19937 rng(3);
    std::string noise(SaveFile::kMaxFileBytes, '\0');
    for (char& c : noise) c = char(rng());
    noise.replace(0, 17, std::string("\0\1\0\0\0\xff\xff\xff\xff\1\0\0\0\0\0\0\0", 17));
    out.push_back({"a header, then noise", noise});
    return out;
}

// Kilobytes of one line of /proc/self/status ("VmRSS", "VmHWM").
long statusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0 && line.size() > std::strlen(field) + 1)
            return std::atol(line.c_str() + std::strlen(field) + 1);
    return -1;
}

// The child of the next test: reads the save of the folder as a start does
// and leaves there what reading it took at its peak, above what the process
// held before (the test program itself holds far more than a save should).
void readSaveAndExit(const std::string& dir) {
    eng::Paths::setPersistentDataPath(dir);
    { std::ofstream("/proc/self/clear_refs") << "5"; }  // the peak starts again from here
    const long before = statusKb("VmRSS:");
    if (statusKb("VmHWM:") > before + 1024) std::_Exit(2);  // the peak was not reset
    Save s = SaveFile::read();
    test::writeFile(dir + "/peak", std::to_string(statusKb("VmHWM:") - before));
    std::_Exit(s.currLevel >= 0 ? 0 : 1);
}

TEST(HostileSaves, ReadingAnySaveUpToTheSizeLimitStaysUnder200MB) {
    if (const char* dir = std::getenv("MARKSMAN_SAVE_MEMORY_DIR")) readSaveAndExit(dir);

    // The sanitizers' own bookkeeping counts too; freed memory is not held back
    // for them.
    auto peakOf = [](const std::string& bytes) {
        const std::string dir = test::makeTempDir("memory");
        if (!bytes.empty()) test::writeFile(dir + "/" + kFileName, bytes);
        pid_t pid = spawn({"/proc/self/exe", "--gtest_filter=HostileSaves.ReadingAnySaveUpToTheSizeLimitStaysUnder200MB"},
                          {"MARKSMAN_SAVE_MEMORY_DIR=" + dir, "ASAN_OPTIONS=quarantine_size_mb=8:detect_leaks=0"});
        EXPECT_GT(pid, 0);
        EXPECT_EQ(waitFor(pid), 0);
        const long peakKb = std::atol(test::readFile(dir + "/peak").c_str());
        fs::remove_all(dir);
        return peakKb / 1024;
    };
    const long idle = peakOf("");
    std::cout << "no save: " << idle << " MB\n";
    for (const SizedSave& save : worstSavesUpToTheSizeLimit()) {
        SCOPED_TRACE(save.name);
        ASSERT_LE(save.bytes.size(), SaveFile::kMaxFileBytes);
        const long peak = peakOf(save.bytes);
        std::cout << save.name << " (" << save.bytes.size() / 1024 << " KB): " << peak << " MB\n";
        EXPECT_LT(peak, 200);
    }
}

// The file after a kill: there and whole.
void expectReadable(const std::string& file, int round) {
    std::string why;
    auto back = SaveSerializer::fromBytes(test::readFile(file), &why);
    ASSERT_TRUE(back) << "round " << round << ": " << why;
}

TEST(SaveKill, TheGameKilledAtAnyMomentLeavesAFileThatReadsBack) {
    const std::string dir = returningPlayerDir("kill");
    const std::string file = dir + "/" + kFileName;
    Save start;
    start.money = 500;
    start.token = 3;
    test::writeFile(file, SaveSerializer::toBytes(start));
    std::mt19937 rng(7);
    for (int round = 0; round < 6; ++round) {
        pid_t pid = spawn({MARKSMAN_EXECUTABLE, "--headless", "--autoplay", "--seconds", "600", "--data-dir", dir});
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(300 + int(rng() % 2500)));
        ::kill(pid, SIGKILL);
        waitFor(pid);
        expectReadable(file, round);
        // A kill before the first level frame would make the next start keep
        // the file aside; that guard has its own test, this one is about writes.
        fs::remove(file + ".reading");
    }
    fs::remove_all(dir);
}

// The child of the next test: saves as fast as it can until it is killed.
void saveUntilKilled(const std::string& dir) {
    eng::Paths::setPersistentDataPath(dir);
    for (int i = 1;; ++i) {
        Save s;
        s.money = i;
        s.keyPicked = std::string(size_t(i % 3000), 'k');  // files of changing length
        SaveFile::write(s);
        if (i == 1) {
            SaveFile::flush();
            test::writeFile(dir + "/ready", "1");
        }
    }
}

TEST(SaveKill, AWriterKilledMidWriteLeavesTheOldOrTheNewRecord) {
    if (const char* dir = std::getenv("MARKSMAN_SAVE_KILL_DIR")) saveUntilKilled(dir);

    const std::string dir = test::makeTempDir("kill");
    const std::string file = dir + "/" + kFileName;
    std::mt19937 rng(11);
    int mostMoney = 0;
    for (int round = 0; round < 20; ++round) {
        fs::remove(dir + "/ready");
        pid_t pid = spawn({"/proc/self/exe", "--gtest_filter=SaveKill.AWriterKilledMidWriteLeavesTheOldOrTheNewRecord"},
                          {"MARKSMAN_SAVE_KILL_DIR=" + dir});
        ASSERT_GT(pid, 0);
        for (int i = 0; i < 12000 && !fs::exists(dir + "/ready"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(fs::exists(dir + "/ready"));
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 150000));
        ::kill(pid, SIGKILL);
        waitFor(pid);
        std::string why;
        auto back = SaveSerializer::fromBytes(test::readFile(file), &why);
        ASSERT_TRUE(back) << "round " << round << ": " << why;
        EXPECT_GE(back->money, 1);
        ASSERT_TRUE(back->keyPicked);
        EXPECT_EQ(back->keyPicked->size(), size_t(back->money % 3000)) << "a record whole, not a mix of two";
        mostMoney = std::max(mostMoney, back->money);
    }
    EXPECT_GT(mostMoney, 1) << "the child kept saving";
    fs::remove_all(dir);
}

}  // namespace
