// The marksman program as a player or a script starts it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/EngineTest.h"

namespace {

// Returns the exit code, or -1 when the shell did not exit normally. `env` goes in front of the
// command as shell assignments, and the arguments are not quoted, so a path with spaces would
// split.
int run(const std::string& args, const std::string& env = "") {
    std::string cmd = env + " " + MARKSMAN_EXECUTABLE + " " + args + " >/dev/null 2>&1";
    int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// Both runs share one data directory and differ only in their log path, so anything the first
// leaves there is seen by the second and still must not change the log.
TEST(Program, HeadlessDemoRunsAreIdenticalForOneSeed) {
    std::string dir = test::makeTempDir("program");
    std::string a = dir + "/a.log", b = dir + "/b.log";
    const std::string args = "--headless --scene demo_runtime --frames 600 --seed 1 --data-dir " + dir + " --log ";
    ASSERT_EQ(run(args + a), 0);
    ASSERT_EQ(run(args + b), 0);
    std::string la = test::readFile(a);
    EXPECT_EQ(la, test::readFile(b));
    // The demo's components ran from the file: walkers turned, the countdown removed its crate.
    EXPECT_NE(la.find("Walker reached"), std::string::npos);
    EXPECT_NE(la.find("Timer: target gone = yes"), std::string::npos);
}

TEST(Program, WithoutADisplayItSaysSoAndFails) {
    testing::internal::CaptureStderr();
    // `env -u` removes both display variables for the child alone, and `2>&1` sends its error text
    // into the pipe.
    std::string cmd = std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + MARKSMAN_EXECUTABLE +
                      " --scene demo_runtime --frames 1 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    int rc = pclose(p);
    testing::internal::GetCapturedStderr();
    EXPECT_NE(WEXITSTATUS(rc), 0);
    EXPECT_NE(out.find("no display"), std::string::npos) << out;
    // One newline in total means the message is the whole output.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << "one line: " << out;
}

TEST(Program, UnknownSceneAndBadOptionsFailCleanly) {
    std::string dir = test::makeTempDir("program");
    EXPECT_NE(run("--headless --scene no_such_scene --frames 1 --data-dir " + dir), 0);
    EXPECT_NE(run("--headless --frames -3"), 0);
    EXPECT_EQ(run("--help"), 0);
}

}  // namespace
