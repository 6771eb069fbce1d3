// The real program draws the demo scene's canvas in a virtual X display: the
// bar, the button and the Chinese texts must show in the screenshot.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/render/Texture.h"
#include "support/EngineTest.h"
#include "support/Screenshot.h"

using namespace eng;

namespace test {
namespace {

struct Rgb {
    float r, g, b;
};

Rgb pixel(const Texture& img, int x, int yFromBottom) {
    int y = img.height() - 1 - yFromBottom;
    const uint8_t* p = &img.pixels()[(size_t(y) * size_t(img.width()) + size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
}

// Pixels in a box (from the bottom-left) that pass a test.
int count(const Texture& img, int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& f) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += f(pixel(img, x, y)) ? 1 : 0;
    return n;
}

bool white(Rgb c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; }
bool gold(Rgb c) { return c.r > 0.8f && c.g > 0.6f && c.b < 0.45f; }

class DemoScreenshot : public EngineTest {};

TEST_F(DemoScreenshot, CanvasShowsBarButtonAndChineseText) {
    if (!test::haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    if (!std::filesystem::exists("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc") && !std::getenv("MARKSMAN_FONT"))
        GTEST_SKIP() << "no CJK font installed";
    ASSERT_TRUE(std::filesystem::exists(MARKSMAN_EXECUTABLE)) << "build the marksman program first";
    std::string log;
    int rc = 0;
    auto img = test::screenshot(dataDir(), "--scene demo_render", 30, &log, &rc);
    // A bad exit is reported, but the picture is still checked when one was written.
    EXPECT_EQ(rc, 0) << log;
    ASSERT_NE(img, nullptr) << log;
    ASSERT_EQ(img->width(), 1280);
    ASSERT_EQ(img->height(), 720);

    // The bar: 320x36 at 40 px from the top-left, filled 70 % from the left in gold.
    Rgb filled = pixel(*img, 100, 720 - 58);
    EXPECT_TRUE(filled.r > 0.8f && filled.g > 0.6f && filled.b < 0.3f) << filled.r << " " << filled.g << " " << filled.b;
    Rgb empty = pixel(*img, 340, 720 - 58);
    EXPECT_TRUE(empty.r < 0.3f && empty.g < 0.3f && empty.b < 0.3f) << empty.r << " " << empty.g << " " << empty.b;

    // The button: 360x110, centred, 60 px above the bottom, red with a white label.
    Rgb red = pixel(*img, 475, 70);
    EXPECT_TRUE(red.r > 0.7f && red.g < 0.35f && red.b < 0.3f) << red.r << " " << red.g << " " << red.b;
    EXPECT_GT(count(*img, 460, 60, 820, 170, white), 300) << "no label on the button";

    // The title across the top: white and gold characters over the sky.
    EXPECT_GT(count(*img, 290, 600, 990, 690, white), 200) << "no white title text";
    EXPECT_GT(count(*img, 290, 600, 990, 690, gold), 200) << "no gold title text";
}

}  // namespace
}  // namespace test
