// The web build played in headless Chromium with a phone's viewport and touch
// (tests/web/drive_page.py) until level 1 is won, then the save and
// preferences the page kept in IndexedDB read back with this build's own
// readers. Skips when there is no web build.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/platform/Paths.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/GameSetting.h"
#include "game/core/SaveFile.h"

namespace {

namespace fs = std::filesystem;

TEST(WebPage, WinsLevelOneByTouchInChromiumAndKeepsTheWinInItsSaveInIndexedDb) {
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
    EXPECT_TRUE(result["rotate_notice_upright"].get<bool>()) << "a phone held upright is asked to turn";
    EXPECT_FALSE(result["rotate_notice_sideways"].get<bool>()) << "sideways the game shows";
    EXPECT_TRUE(result["lobby_left"].get<bool>()) << "the first press of the shoot button leaves the lobby";
    // A phone's 844x390 page at three device pixels each is drawn into a
    // buffer of about a million pixels, filling the page.
    const auto& canvas = result["canvas"];
    EXPECT_EQ(canvas[2].get<int>(), 844);
    EXPECT_EQ(canvas[3].get<int>(), 390);
    EXPECT_LE(canvas[0].get<int>() * canvas[1].get<int>(), 1'000'000 * 101 / 100) << canvas.dump();
    EXPECT_GE(canvas[0].get<int>(), 844 * 3 / 2) << "sharper than one buffer pixel per page pixel";
    EXPECT_NEAR(canvas[0].get<double>() / 844, canvas[1].get<double>() / 390, 0.01) << "not stretched";
    // Two fingers put down between whole pixels: each its own touch, where it was put.
    const auto& fingers = result["fingers"];
    ASSERT_TRUE(fingers.is_object()) << "no drag from cover was made";
    ASSERT_EQ(fingers["seen"].size(), 2u) << fingers.dump();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(fingers["seen"][i][0].get<int>(), i + 1) << "fingers are touches 1, 2 (0 is the mouse)";
        EXPECT_NEAR(fingers["seen"][i][1].get<double>(), fingers["sent"][i][0].get<double>(), 0.02) << fingers.dump();
        EXPECT_NEAR(fingers["seen"][i][2].get<double>(), fingers["sent"][i][1].get<double>(), 0.02) << fingers.dump();
    }
    EXPECT_GT(result["shots"].get<int>(), 0);
    EXPECT_TRUE(result["enemies"].is_number() && result["enemies"].get<int>() > 0)
        << "the HUD counts the level's bandits once shooting starts";
    ASSERT_FALSE(result["kills_seen"].empty()) << "no bandit fell in " << result["shots"] << " shots";
    EXPECT_GE(result["kills_seen"].front().get<int>(), 1) << "the HUD's kill counter counts the kill";
    EXPECT_TRUE(result["console_errors"].empty()) << result["console_errors"].dump();
    // The characters stand on the shipped navigation mesh, and the alarmed ones run their paths.
    EXPECT_GT(result["on_mesh"].get<int>(), 0) << result["navigation"].dump();
    EXPECT_GT(result["walking"].get<int>(), 0) << result["navigation"].dump();
    for (const auto& line : result["navigation"])
        EXPECT_EQ(line.get<std::string>().find("failed"), std::string::npos) << line;
    const bool won = result["victory"].get<bool>();
    std::cout << "web page test: kills seen " << result["kills_seen"].dump() << " in " << result["shots"]
              << " shots over " << result["tries"] << " tries, " << (won ? "level won" : "level not won")
              << ", frame costs " << result["frame_costs"].dump() << "\n";
    ASSERT_TRUE(won) << "level 1 was not won in " << result["tries"] << " tries";
    EXPECT_EQ(result["kills_seen"].back(), result["enemies"]) << "every bandit of the won level fell";

    // The page's save and preferences, as IndexedDB held them, read by this build's readers.
    ASSERT_TRUE(result["save_stored"].get<bool>()) << "no save record in the page's IndexedDB";
    ASSERT_TRUE(result["prefs_stored"].get<bool>()) << "no preferences record in the page's IndexedDB";
    eng::Paths::setPersistentDataPath(out.string());
    eng::PlayerPrefs::reload();
    EXPECT_EQ(eng::PlayerPrefs::getInt("FirstPlay", 0), 1) << "the agreed first start is remembered";
    Save save = SaveFile::read();
    EXPECT_FALSE(fs::exists(out / (GameSetting::GameFileName + ".corrupt"))) << "the reader refused the page's save";
    // The won level is stored as the next one, with the money it paid and the
    // enemies' head start of a lost level taken back.
    EXPECT_EQ(save.currLevel, 2);
    EXPECT_GT(save.money, 0);
    EXPECT_EQ(save.timeToDamageHeroHelp, 0.0f);
    eng::PlayerPrefs::reload();
    fs::remove_all(out);
}

}  // namespace
