/*
 * Gives each test a clean engine and cleans up after it. Set-up resets the world and the engine's
 * shared state, then points the persistent data path at a new folder and reloads the preferences
 * from there. Tear-down runs the other way: world first, then pending writes, then the folder.
 */
#include "support/EngineTest.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Resources.h"
#include "engine/platform/AsyncFileWriter.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlayerPrefs.h"

namespace test {

std::string makeTempDir(const std::string& tag) {
    static int counter = 0;
    // The process id keeps test programs running side by side apart, and the counter keeps calls
    // within one program apart.
    auto base = std::filesystem::temp_directory_path() /
                ("marksman-test-" + std::to_string(::getpid()) + "-" + tag + "-" + std::to_string(++counter));
    // Process ids are reused, so an earlier run may have left a folder of this name.
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    return base.string();
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

void EngineTest::SetUp() {
    eng::World::get().reset();
    eng::Resources::setContentDir(MARKSMAN_CONTENT_DIR);
    eng::Debug::clear();
    eng::Random::seed(1);
    eng::Platform::reset();
    eng::Platform::setDebugBuild(true);
    // Headless: nothing shows the frames unless a test reads the 2D queue.
    eng::Screen::setShown(false);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dataDir_ = makeTempDir(info ? info->name() : "case");
    eng::Paths::setPersistentDataPath(dataDir_);
    // Must follow the path change, or the preferences would be read for the previous folder.
    eng::PlayerPrefs::reload();
}

void EngineTest::TearDown() {
    eng::World::get().reset();
    eng::Screen::setShown(true);
    eng::AsyncFileWriter::flush();  // nothing may still be on its way into the folder removed here
    std::error_code ec;
    // With an error code the removal reports failure instead of throwing out of tear-down.
    std::filesystem::remove_all(dataDir_, ec);
}

}  // namespace test
