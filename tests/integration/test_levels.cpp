// The keys of the sniper levels: the key carriers offer the first chest room
// early. (What every level carries, its police at each wanted level and that
// the bot wins it is the campaign harness, test_campaign_levels.)
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EngineTest.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

Json readJson(const fs::path& file) { return Json::parse(test::readFile(file.string()), nullptr, false); }

// Three keys within the first two contracts' sniper levels, so the first
// chest room opens early in the second contract.
TEST(LevelScenes, KeyCarriersOfferThreeKeysByTheDepot) {
    const std::vector<std::pair<std::string, int>> carriers = {
        {"level_1", 0}, {"level_2", 1}, {"level_3", 1}, {"level_4", 0}, {"level_5", 1}};
    for (const auto& [level, expected] : carriers) {
        Json recipe = readJson(fs::path(MARKSMAN_CONTENT_DIR) / "recipes" / (level + ".json"));
        int keys = 0;
        for (const Json& b : recipe["bandits"]) keys += b.value("fields", Json::object()).value("haveKey", false);
        EXPECT_EQ(keys, expected) << level;
    }
}

}  // namespace
