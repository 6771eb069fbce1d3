// The HUD prefab drawn by the real program under Xvfb, one preview scene per
// screen: the main elements are where the layout puts them, in their colours,
// and the icons (coin, token, keys, cartridges, skull, the X, the gear) are the
// atlas's pictures at their spots.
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
    float tolerance = 0.12f;
};

struct Shot {
    const char* scene;
    std::vector<Region> regions;
    int width = 1280, height = 720;
    int frames = 90;
};

bool near(const eng::Color& a, const eng::Color& b, float tolerance) {
    return std::fabs(a.r - b.r) < tolerance && std::fabs(a.g - b.g) < tolerance && std::fabs(a.b - b.b) < tolerance;
}

class HudScreenshots : public test::EngineTest {};

TEST_F(HudScreenshots, EachScreenShowsItsMainElements) {
    if (!test::haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    if (!std::filesystem::exists(MARKSMAN_EXECUTABLE)) GTEST_SKIP() << "build the marksman program first";
    const std::vector<Shot> shots = {
        {"hud_lobby",
         {{"shop button", 200, 640, 40, 20, {0.2f, 0.45f, 0.85f}},
          {"weapon button", 320, 600, 60, 40, {0.85f, 0.45f, 0.15f}},
          {"shoot button", 1110, 485, 20, 15, {0.85f, 0.15f, 0.1f}},
          {"wanted-level stars, none lit", 450, 30, 60, 30, {0.25f, 0.26f, 0.28f}, 0.06f},
          {"first contract slot", 330, 125, 30, 30, {0.3f, 0.3f, 0.35f}},
          {"coin icon", 1010, 45, 24, 24, {0.9f, 0.74f, 0.29f}, 0.08f},
          {"token icon", 1012, 122, 20, 20, {0.7f, 0.87f, 0.99f}, 0.08f},
          {"first key slot, an empty key", 1068, 198, 20, 14, {0.3f, 0.28f, 0.22f}, 0.08f},
          {"settings gear", 75, 50, 20, 20, {0.58f, 0.59f, 0.6f}, 0.08f}}},
        // 21:9: the side groups keep to their edges, the bars stay centred.
        {"hud_lobby",
         {{"shop button", 200, 640, 40, 20, {0.2f, 0.45f, 0.85f}},
          {"weapon button", 320, 600, 60, 40, {0.85f, 0.45f, 0.15f}},
          {"shoot button", 1510, 485, 20, 15, {0.85f, 0.15f, 0.1f}},
          {"wanted-level stars, none lit", 650, 30, 60, 30, {0.25f, 0.26f, 0.28f}, 0.06f},
          {"first contract slot", 530, 125, 30, 30, {0.3f, 0.3f, 0.35f}},
          {"coin icon", 1410, 45, 24, 24, {0.9f, 0.74f, 0.29f}, 0.08f}},
         1680,
         720},
        {"hud_scope",
         {{"scope mask left", 5, 300, 40, 40, {0, 0, 0}},
          {"scope mask right", 1235, 300, 40, 40, {0, 0, 0}},
          // One cartridge icon per round: brass, a gap, and nothing after the fourth.
          {"first cartridge", 62, 630, 12, 30, {0.8f, 0.63f, 0.33f}, 0.08f},
          {"gap between cartridges", 92, 630, 8, 30, {0, 0, 0}, 0.05f},
          {"after the last cartridge", 300, 630, 20, 30, {0, 0, 0}, 0.05f},
          {"kill counter skull", 455, 40, 15, 15, {0.61f, 0.61f, 0.6f}, 0.08f},
          {"scope's X", 60, 60, 14, 14, {0.86f, 0.25f, 0.17f}, 0.08f},
          // The lens darkens towards its rim.
          {"lens rim", 360, 560, 40, 40, {0.04f, 0.04f, 0.04f}, 0.05f}}},
        // The collect button waits for the window's animation and the skin box.
        {"hud_win",
         {{"collect button", 470, 560, 100, 40, {0.2f, 0.65f, 0.3f}},
          {"enemy star", 730, 262, 8, 8, {0.97f, 0.83f, 0.38f}, 0.08f}},
         1280,
         720,
         200},
        // The open box shows the hero model its camera draws, on the picture's backdrop.
        {"hud_skin_box",
         {{"picture backdrop", 1050, 400, 20, 14, {0.2f, 0.23f, 0.31f}, 0.04f},
          {"hero's hat", 1106, 284, 24, 4, {0.07f, 0.07f, 0.09f}, 0.06f},
          {"hero's face", 1112, 300, 12, 4, {0.42f, 0.36f, 0.33f}, 0.1f},
          {"hero's leg", 1111, 376, 3, 14, {0.1f, 0.1f, 0.13f}, 0.06f},
          {"box claim button", 1080, 455, 60, 14, {0.46f, 0.7f, 0.52f}, 0.12f}},
         1280,
         720,
         120},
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
        auto img = test::screenshot(dataDir(), args, shot.frames, &log, nullptr, size + "x24");
        ASSERT_NE(img, nullptr) << log;
        ASSERT_EQ(img->width(), shot.width);
        ASSERT_EQ(img->height(), shot.height);
        for (const Region& r : shot.regions) {
            ASSERT_LE(r.x + r.w, shot.width) << r.what;
            const eng::Color got = test::meanColor(*img, r.x, r.y, r.w, r.h);
            EXPECT_TRUE(near(got, r.colour, r.tolerance)) << r.what << ": got " << got.r << " " << got.g << " " << got.b;
        }
    }
}

}  // namespace
