// The meta screens' prefabs and scenes are what metagen writes: the shipped
// files are regenerated and compared, so a hand edit or a stale output shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "support/EngineTest.h"

namespace {

namespace fs = std::filesystem;

// Runs the metagen tool into a scratch content tree, then walks that tree and compares each
// generated file, as parsed JSON, with the file at the same relative path in the shipped content.
class MetaScenes : public test::EngineTest {};

TEST_F(MetaScenes, AreWhatMetagenWrites) {
    const fs::path tool = fs::path(MARKSMAN_EXECUTABLE).parent_path() / "metagen";
    if (!fs::exists(tool)) GTEST_SKIP() << "metagen is not built next to marksman";
    const fs::path out = fs::path(dataDir()) / "content";
    fs::create_directories(out / "prefab/UI");
    fs::create_directories(out / "prefab/Engine");
    fs::create_directories(out / "scenes");
    const std::string command = tool.string() + " " + out.string();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    int compared = 0;
    // The walk follows the generated tree, so a shipped file that metagen does not write is never
    // compared.
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        if (!entry.is_regular_file()) continue;
        const fs::path rel = fs::relative(entry.path(), out);
        SCOPED_TRACE(rel.string());
        // With exceptions off, malformed text gives a discarded value instead of a throw, so the
        // loop still reaches the remaining files.
        const auto generated = nlohmann::json::parse(test::readFile(entry.path().string()), nullptr, false);
        const auto shipped =
            nlohmann::json::parse(test::readFile((fs::path(MARKSMAN_CONTENT_DIR) / rel).string()), nullptr, false);
        // Parsed values are compared, so indentation and object key order don't matter.
        EXPECT_EQ(generated, shipped) << "run metagen on content/ after changing tools/metagen";
        ++compared;
    }
    // Without this floor, a run that wrote nothing would pass with no comparison made.
    EXPECT_GE(compared, 17);
}

}  // namespace
