// The HUD prefab drawn by the real program under Xvfb, one preview scene per
// screen: the main elements are where the layout puts them, in their colours.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "support/EngineTest.h"
#include "support/Screenshot.h"

namespace {

struct Region {
    const char* what;
    int x, y, w, h;  // pixels from the top-left of a 1280x720 picture
    eng::Color colour;
};

struct Shot {
    const char* scene;
    std::vector<Region> regions;
    int width = 1280, height = 720;
};

bool near(const eng::Color& a, const eng::Color& b) {
    return std::fabs(a.r - b.r) < 0.12f && std::fabs(a.g - b.g) < 0.12f && std::fabs(a.b - b.b) < 0.12f;
}

class HudScreenshots : public test::EngineTest {};

TEST_F(HudScreenshots, EachScreenShowsItsMainElements) {
    if (!test::haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    if (!std::filesystem::exists(MARKSMAN_EXECUTABLE)) GTEST_SKIP() << "build the marksman program first";
    const std::vector<Shot> shots = {
        {"hud_lobby",
         {{"shop button", 60, 600, 60, 40, {0.2f, 0.45f, 0.85f}},
          {"weapon button", 320, 600, 60, 40, {0.85f, 0.45f, 0.15f}},
          {"shoot button", 1050, 520, 20, 20, {0.85f, 0.15f, 0.1f}},
          {"wanted-level bar", 450, 30, 60, 30, {0.1f, 0.1f, 0.1f}},
          {"first contract slot", 330, 125, 30, 30, {0.3f, 0.3f, 0.35f}}}},
        // 21:9: the side groups keep to their edges, the bars stay centred.
        {"hud_lobby",
         {{"shop button", 60, 600, 60, 40, {0.2f, 0.45f, 0.85f}},
          {"weapon button", 320, 600, 60, 40, {0.85f, 0.45f, 0.15f}},
          {"shoot button", 1450, 520, 20, 20, {0.85f, 0.15f, 0.1f}},
          {"wanted-level bar", 650, 30, 60, 30, {0.1f, 0.1f, 0.1f}},
          {"first contract slot", 530, 125, 30, 30, {0.3f, 0.3f, 0.35f}}},
         1680,
         720},
        {"hud_scope",
         {{"scope mask left", 5, 300, 40, 40, {0, 0, 0}},
          {"scope mask right", 1235, 300, 40, 40, {0, 0, 0}},
          {"ammunition strip", 60, 610, 100, 50, {0.95f, 0.75f, 0.2f}},
          {"kill counter marker", 455, 40, 15, 15, {0.85f, 0.15f, 0.1f}}}},
        {"hud_win",
         {{"collect button", 470, 560, 100, 40, {0.2f, 0.65f, 0.3f}},
          {"enemy star", 717, 245, 20, 40, {1, 0.8f, 0.1f}}}},
        {"hud_lose",
         {{"replay button", 250, 500, 80, 30, {0.2f, 0.65f, 0.3f}},
          {"restart contract button", 700, 500, 80, 30, {0.55f, 0.2f, 0.2f}},
          {"lose frame", 80, 420, 100, 40, {0.1f, 0.06f, 0.06f}}}},
    };
    for (const Shot& shot : shots) {
        const std::string size = std::to_string(shot.width) + "x" + std::to_string(shot.height);
        SCOPED_TRACE(std::string(shot.scene) + " " + size);
        std::string log;
        const std::string args = std::string("--scene ") + shot.scene + " --window-width " + std::to_string(shot.width) +
                                 " --window-height " + std::to_string(shot.height);
        auto img = test::screenshot(dataDir(), args, 90, &log, nullptr, size + "x24");
        ASSERT_NE(img, nullptr) << log;
        ASSERT_EQ(img->width(), shot.width);
        ASSERT_EQ(img->height(), shot.height);
        for (const Region& r : shot.regions) {
            ASSERT_LE(r.x + r.w, shot.width) << r.what;
            const eng::Color got = test::meanColor(*img, r.x, r.y, r.w, r.h);
            EXPECT_TRUE(near(got, r.colour)) << r.what << ": got " << got.r << " " << got.g << " " << got.b;
        }
    }
}

}  // namespace
