// Files written on the writer thread: newest version wins, readers see what
// is still on its way, failures are reported by flush; and the log taking
// lines from several threads at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/platform/AsyncFileWriter.h"
#include "support/EngineTest.h"

namespace {

using eng::AsyncFileWriter;

TEST(AsyncFileWriter, TheNewestVersionEndsOnDiskAndIsVisibleBeforeIt) {
    const std::string dir = test::makeTempDir("writer");
    const std::string file = dir + "/f";
    for (int i = 0; i <= 200; ++i) AsyncFileWriter::submit(file, "version " + std::to_string(i), "");
    std::string seen;
    // The writer thread may already have finished, so a false result is fine. Only when something
    // is still on its way is its content checked.
    if (AsyncFileWriter::pending(file, seen)) {
        EXPECT_EQ(seen, "version 200") << "a reader never sees an older version than the last one handed over";
    }
    // Waits for the queue, so the checks of the disk below do not race with the writer thread.
    ASSERT_TRUE(AsyncFileWriter::flush());
    EXPECT_EQ(test::readFile(file), "version 200");
    EXPECT_FALSE(AsyncFileWriter::pending(file, seen));
    EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
    std::filesystem::remove_all(dir);
}

TEST(AsyncFileWriter, AFailedWriteIsLoggedAndReportedByFlush) {
    const std::string dir = test::makeTempDir("writer");
    eng::Debug::clear();
    // The parent folder does not exist, so the write must fail and log the text given as third
    // argument.
    AsyncFileWriter::submit(dir + "/missing/folder/f", "x", "could not keep f");
    EXPECT_FALSE(AsyncFileWriter::flush());
    EXPECT_TRUE(eng::Debug::contains("could not keep f"));
    EXPECT_TRUE(AsyncFileWriter::flush()) << "a failure is reported once";
    std::filesystem::remove_all(dir);
}

TEST(DebugLog, LinesFromSeveralThreadsStayWhole) {
    eng::Debug::clear();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 500; ++i) eng::Debug::log("thread " + std::to_string(t) + " line " + std::to_string(i));
        });
    // Reads the log while four threads append to it. The counts are ignored because they depend on
    // timing.
    for (int i = 0; i < 500; ++i) eng::Debug::count("line");
    for (auto& th : threads) th.join();
    // 4 threads times 500 lines; a lost or torn line would change the total.
    EXPECT_EQ(eng::Debug::count("line"), 2000u);
    // Matching is by substring, so a number like 49 would also find 490 to 499, while 499 is found
    // once.
    EXPECT_EQ(eng::Debug::count("thread 3 line 499"), 1u);
    eng::Debug::clear();
}

}  // namespace
