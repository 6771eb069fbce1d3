// Under Xvfb, from the firing position of the shipped levels: a day sky
// carries clouds (not one flat gradient), a night sky stars, and a night
// town glows in warm windows and lamps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/EngineTest.h"
#include "support/Screenshot.h"

namespace {

float brightness(const uint8_t* p) { return (p[0] + p[1] + p[2]) / (3.0f * 255.0f); }
const uint8_t* at(const eng::Texture& img, int x, int y) {
    return &img.pixels()[(size_t(y) * size_t(img.width()) + size_t(x)) * 4];
}

// The sky between the HUD's top row and the rooftops, left of the key slots.
constexpr int kSkyX1 = 1000, kSkyY0 = 180, kSkyY1 = 270;

// How much the sky changes along each row, averaged over bands: a gradient
// that only darkens upwards has none.
float rowSpread(const eng::Texture& img) {
    float sum = 0;
    int bands = 0;
    for (int y0 = kSkyY0; y0 + 15 <= kSkyY1; y0 += 15, ++bands) {
        std::vector<float> tiles;
        for (int x0 = 0; x0 + 40 <= kSkyX1; x0 += 40) {
            float b = 0;
            int n = 0;
            for (int y = y0; y < y0 + 15; y += 3)
                for (int x = x0; x < x0 + 40; x += 4, ++n) b += brightness(at(img, x, y));
            tiles.push_back(b / float(n));
        }
        float mean = 0, var = 0;
        for (float t : tiles) mean += t / float(tiles.size());
        for (float t : tiles) var += (t - mean) * (t - mean) / float(tiles.size());
        sum += std::sqrt(var);
    }
    return sum / float(bands);
}

// Pixels of the sky standing out from their neighbours: stars.
int stars(const eng::Texture& img) {
    int n = 0;
    for (int y = kSkyY0; y < kSkyY1; ++y)
        for (int x = 2; x < kSkyX1; ++x) {
            const float b = brightness(at(img, x, y));
            if (b > 0.15f && b > (brightness(at(img, x - 2, y)) + brightness(at(img, x + 2, y))) / 2 + 0.08f) ++n;
        }
    return n;
}

// Warm bright pixels in the town below the sky, leaving out the "tap to start"
// text in the middle of the screen and the fire button.
int warmLights(const eng::Texture& img) {
    int n = 0;
    for (int y = 290; y < img.height(); y += 2)
        for (int x = 0; x < 1000; x += 2) {
            if (x > 480 && x < 800 && y > 420 && y < 520) continue;
            const uint8_t* p = at(img, x, y);
            if (p[0] > 100 && p[0] - p[2] > 30) ++n;
        }
    return n;
}

class SkyScreenshot : public test::EngineTest {};

TEST_F(SkyScreenshot, ADaySkyHasCloudsAndANightSkyStarsOverLitWindowsAndLamps) {
    if (!test::haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    std::string log;
    auto day = test::screenshot(dataDir(), "--scene level_1", 30, &log);
    ASSERT_TRUE(day) << log;
    EXPECT_GT(rowSpread(*day), 0.010f) << "the day sky is one flat gradient";
    EXPECT_LT(stars(*day), 5) << "no stars by day";

    auto night = test::screenshot(dataDir(), "--scene level_3", 30, &log);
    ASSERT_TRUE(night) << log;
    EXPECT_GE(stars(*night), 15) << "the night sky shows stars";
    EXPECT_GT(rowSpread(*night), 0.008f) << "the moon's glow and clouds break the night gradient";
    EXPECT_GT(warmLights(*night), 250) << "windows and street lamps glow at night";
}

// A camera that holds still keeps its sky and lays it under the world from
// the frame it has it whole; the first frames of a level still draw it. In
// the sky between the HUD and the rooftops the two pictures must agree to a
// level of rounding, by day and by night: a kept sky upside down, with its
// colour channels swapped or not laid at all would differ by far more.
TEST_F(SkyScreenshot, AStillCamerasKeptSkyIsTheSkyItDrew) {
    if (!test::haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    for (const char* level : {"level_1", "level_3"}) {
        std::string log;
        const std::string drawnDir = dataDir() + "/" + level + "-drawn", keptDir = dataDir() + "/" + level + "-kept";
        std::filesystem::create_directories(drawnDir);
        std::filesystem::create_directories(keptDir);
        auto drawn = test::screenshot(drawnDir, std::string("--scene ") + level, 3, &log);
        ASSERT_TRUE(drawn) << log;
        auto kept = test::screenshot(keptDir, std::string("--scene ") + level, 30, &log);
        ASSERT_TRUE(kept) << log;
        int differing = 0, worst = 0;
        for (int y = kSkyY0; y < kSkyY1; ++y)
            for (int x = 0; x < kSkyX1; ++x) {
                const uint8_t *a = at(*drawn, x, y), *b = at(*kept, x, y);
                int d = 0;
                for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(int(a[k]) - int(b[k])));
                differing += d > 0;
                worst = std::max(worst, d);
            }
        EXPECT_LE(worst, 1) << level;
        EXPECT_LT(differing, kSkyX1 * (kSkyY1 - kSkyY0) / 100) << level;
    }
}

}  // namespace
