// Every shipped scene, found by listing the scenes folder, played headless by
// the autoplay bot until its end screens (the boot scene into the first
// level, a shop or meta screen until it is left, a preview for a while) with
// the content contract checked: no look-up may miss a name the content lacks,
// and its navigation mesh comes from the tile shipped for it, not a bake.
// The campaign levels play in the campaign harness (test_campaign_levels),
// from saves placed at them, with the same check.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshCache.h"
#include "game/core/GameControll.h"
#include "game/dev/AutoplayBot.h"
#include "support/EngineTest.h"

namespace {

namespace fs = std::filesystem;

// "level_7": a level of the campaign.
bool campaignLevel(const std::string& scene) {
    const std::string prefix = "level_";
    if (scene.rfind(prefix, 0) != 0 || scene.size() == prefix.size()) return false;
    return std::all_of(scene.begin() + long(prefix.size()), scene.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<std::string> shippedScenes() {
    std::vector<std::string> out;
    const std::string suffix = ".scene.json";
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(fs::path(MARKSMAN_CONTENT_DIR) / "scenes", ec)) {
        std::string file = e.path().filename().string();
        if (file.size() > suffix.size() && file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0)
            if (!campaignLevel(file.substr(0, file.size() - suffix.size())))
                out.push_back(file.substr(0, file.size() - suffix.size()));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Game seconds: a screen without a level shows everything by then, and a
// test range plays for a minute.
constexpr float kLevelLimit = 300;
constexpr float kRangeSeconds = 60;
constexpr float kScreenSeconds = 20;
// After the end screen, time to tap through it and load what follows.
constexpr float kAfterEnd = 20;
constexpr float kAfterLeaving = 5;

class EveryScene : public test::EngineTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(EveryScene, PlaysToItsEndScreensWithoutAContentMiss) {
    const std::string scene = GetParam();
    eng::GameObject* bot = eng::createObject("AutoplayBot");
    bot->addComponent<AutoplayBot>();
    eng::dontDestroyOnLoad(bot);
    const int bakesBefore = eng::NavMeshCache::stats().misses;
    ASSERT_TRUE(eng::SceneManager::loadSceneNow(scene));
    EXPECT_EQ(eng::NavMeshCache::stats().misses, bakesBefore)
        << scene << " baked its navigation mesh on load: its shipped tile is stale (marksman --bake-navmesh)";

    bool sawLevel = false;
    float endedAt = -1, leftAt = -1;
    for (;;) {
        frames(1);
        float now = eng::Time::time();
        if (GameControll* gc = GameControll::gameControll.get()) {
            sawLevel = true;
            if (gc->levelEnd() && endedAt < 0) endedAt = now;
        }
        if (leftAt < 0 && eng::SceneManager::activeSceneName() != scene) leftAt = now;
        if (leftAt >= 0 && now - leftAt >= kAfterLeaving && (scene != "boot" || sawLevel)) break;
        if (endedAt >= 0 && now - endedAt >= kAfterEnd) break;
        if (!sawLevel && now >= kScreenSeconds) break;
        if (scene != "boot" && now >= kRangeSeconds) break;
        if (now >= kLevelLimit) break;
    }
    std::vector<std::string> misses = test::contentMisses();
    std::string all;
    for (const std::string& m : misses) all += m + "\n";
    EXPECT_TRUE(misses.empty()) << misses.size() << " content misses in " << scene << ":\n" << all;
}

INSTANTIATE_TEST_SUITE_P(Shipped, EveryScene, ::testing::ValuesIn(shippedScenes()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

}  // namespace
