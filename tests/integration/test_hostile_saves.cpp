// The game against save files it did not write: started on each committed
// hostile save it boots into a level on defaults and keeps the file aside;
// killed with SIGKILL at any moment while it saves, the file it leaves
// always reads back.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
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

extern char** environ;

namespace fs = std::filesystem;

namespace {

const std::string kFileName = "brackwater_relase_v3";

pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {}) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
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
