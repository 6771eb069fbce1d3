// Under Xvfb: each of the first three levels drawn from the firing position,
// in cover (the whole town) and through the scope while the bot aims.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>
#include <string>

#include "support/EngineTest.h"
#include "support/Screenshot.h"

namespace {

float brightness(const eng::Color& c) { return (c.r + c.g + c.b) / 3.0f; }

// Spread of brightness over 40-pixel tiles of a rectangle: a flat picture
// (nothing drawn, one colour) has none.
float detail(const eng::Texture& img, int x0, int x1, int y0, int y1) {
    std::vector<float> tiles;
    for (int y = y0; y + 40 <= y1; y += 40)
        for (int x = x0; x + 40 <= x1; x += 40) tiles.push_back(brightness(test::meanColor(img, x, y, 40, 40)));
    float mean = 0, var = 0;
    for (float t : tiles) mean += t / float(tiles.size());
    for (float t : tiles) var += (t - mean) * (t - mean) / float(tiles.size());
    return std::sqrt(var);
}

class LevelScreenshot : public test::EngineTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LevelScreenshot, CoverShowsTheTownAndTheScopeShowsItMagnified) {
    if (!test::haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string scene = GetParam();
    std::string log;
    auto cover = test::screenshot(dataDir(), "--scene " + scene, 30, &log);
    ASSERT_TRUE(cover) << log;
    // Buildings, windows, street and people: the view below the HUD is full of detail.
    EXPECT_GT(detail(*cover, 0, cover->width(), 200, 700), 0.04f) << scene;

    // The bot spends most of a shot in the scope; try a few moments.
    bool scoped = false;
    for (int frames : {100, 130, 160}) {
        auto scope = test::screenshot(dataDir(), "--scene " + scene + " --autoplay", frames, &log);
        ASSERT_TRUE(scope) << log;
        // The scope's mask darkens the screen's sides; the lens in the middle shows the town.
        eng::Color side = test::meanColor(*scope, 180, 240, 80, 240);
        eng::Color lens = test::meanColor(*scope, scope->width() / 2 - 200, 200, 400, 320);
        if (brightness(side) < 0.05f && brightness(lens) > brightness(side) + 0.04f && detail(*scope, scope->width() / 2 - 200, scope->width() / 2 + 200, 200, 520) > 0.01f) {
            scoped = true;
            break;
        }
    }
    EXPECT_TRUE(scoped) << scene << "\n" << log;
}

INSTANTIATE_TEST_SUITE_P(FirstContract, LevelScreenshot, ::testing::Values("level_1", "level_2", "level_3"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
