// The web build played in headless Chromium with a phone's viewport and touch
// (tests/web/drive_page.py), then the save the page kept in IndexedDB read
// back with this build's own reader. Skips when there is no web build.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/platform/Paths.h"
#include "game/core/GameSetting.h"
#include "game/core/SaveFile.h"

namespace {

namespace fs = std::filesystem;

TEST(WebPage, PlaysLevelOneByTouchInChromiumAndKeepsTheWinInItsSave) {
    const fs::path page = fs::path(MARKSMAN_SOURCE_DIR) / "build" / "web";
    if (!fs::exists(page / "index.html"))
        GTEST_SKIP() << "no web build in " << page << " (scripts/web.sh --build-only makes it)";
    const fs::path out = fs::temp_directory_path() / ("marksman-web-test-" + std::to_string(::getpid()));
    fs::remove_all(out);
    std::string cmd = "python3 '" + (fs::path(MARKSMAN_SOURCE_DIR) / "tests/web/drive_page.py").string() +
                      "' --page '" + page.string() + "' --out '" + out.string() + "'";
    int status = std::system(cmd.c_str());
    ASSERT_NE(status, -1);
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    if (code == 77) GTEST_SKIP() << "the browser cannot run here (see the line above)";
    ASSERT_EQ(code, 0) << "the page did not play through; see the lines above";

    std::ifstream in(out / "result.json");
    ASSERT_TRUE(in) << "no result.json";
    nlohmann::json result = nlohmann::json::parse(in);
    ASSERT_FALSE(result["kills_seen"].empty()) << "no kill showed on the HUD";
    EXPECT_EQ(result["kills_seen"][0], 1) << "the first kill counts one on the HUD";
    EXPECT_TRUE(result["victory"].get<bool>()) << "every bandit of level 1 down wins it";
    EXPECT_TRUE(result["console_errors"].empty()) << result["console_errors"].dump();

    // The page's save, as IndexedDB held it, read by the desktop reader.
    ASSERT_TRUE(result["save_stored"].get<bool>()) << "no save record in the page's IndexedDB";
    ASSERT_TRUE(fs::exists(out / GameSetting::GameFileName));
    eng::Paths::setPersistentDataPath(out.string());
    Save save = SaveFile::read();
    EXPECT_FALSE(fs::exists(out / (GameSetting::GameFileName + ".corrupt"))) << "the reader refused the page's save";
    EXPECT_EQ(save.currLevel, 2) << "the won level moved the save on to level 2";
    EXPECT_GT(save.money, 0) << "the win paid";
    fs::remove_all(out);
}

}  // namespace
