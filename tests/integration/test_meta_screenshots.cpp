// Under Xvfb: the meta screens drawn by the real program from a stored
// record. The perk shop's cards and buttons, and the chest room before and
// after the bot opened chests: an open chest shows its gold inside.
// With MARKSMAN_DOCS_DIR set the pictures are kept there for the README.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/Paths.h"
#include "game/core/SaveFile.h"
#include "support/EngineTest.h"
#include "support/Screenshot.h"

namespace {

namespace fs = std::filesystem;

bool near(const eng::Color& a, const eng::Color& b) {
    return std::fabs(a.r - b.r) < 0.12f && std::fabs(a.g - b.g) < 0.12f && std::fabs(a.b - b.b) < 0.12f;
}

// Pixels of a rectangle that read as the chests' gold.
int goldPixels(const eng::Texture& img, int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h && y < img.height(); ++y)
        for (int x = x0; x < x0 + w && x < img.width(); ++x) {
            const uint8_t* p = &img.pixels()[(size_t(y) * size_t(img.width()) + size_t(x)) * 4];
            if (p[0] > 200 && p[1] > 150 && p[2] < 120) ++n;
        }
    return n;
}

class MetaScreenshots : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (!test::haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
        if (!fs::exists(MARKSMAN_EXECUTABLE)) GTEST_SKIP() << "build the marksman program first";
        fs::create_directories(dataDir() + "/data");
        eng::Paths::setPersistentDataPath(dataDir() + "/data");
    }
    std::shared_ptr<eng::Texture> shot(const Save& s, const std::string& args, int frames, const std::string& keepAs) {
        EXPECT_TRUE(SaveFile::write(s));
        std::string log;
        auto img = test::screenshot(dataDir(), args, frames, &log);
        EXPECT_TRUE(img) << log;
        if (const char* docs = std::getenv("MARKSMAN_DOCS_DIR"); docs && img)
            fs::copy_file(dataDir() + "/shot.png", fs::path(docs) / keepAs, fs::copy_options::overwrite_existing);
        return img;
    }
};

TEST_F(MetaScreenshots, ThePerkShopShowsItsCardsCountersAndButtons) {
    Save s;
    s.currConstact = 2;
    s.currLevel = 6;
    s.money = 450;
    s.currHPHero = 55;
    auto img = shot(s, "--scene level_shop_1", 90, "perk_shop.png");
    ASSERT_TRUE(img);
    EXPECT_TRUE(near(test::meanColor(*img, 1060, 640, 120, 30), {0.25f, 0.64f, 0.3f})) << "exit button";
    EXPECT_TRUE(near(test::meanColor(*img, 100, 688, 160, 8), {0.75f, 0.44f, 0.16f})) << "ad money button";
    // Card 1 offers the small aid kit (red), card 2 the big one (dark red), card 3 the free bullet (orange).
    EXPECT_TRUE(near(test::meanColor(*img, 170, 230, 60, 30), {0.85f, 0.29f, 0.29f})) << "card 1";
    EXPECT_TRUE(near(test::meanColor(*img, 550, 230, 60, 30), {0.71f, 0.16f, 0.16f})) << "card 2";
    EXPECT_TRUE(near(test::meanColor(*img, 930, 230, 60, 30), {0.88f, 0.44f, 0.19f})) << "card 3";
}

TEST_F(MetaScreenshots, OpenedChestsShowTheirGold) {
    Save s;
    s.currConstact = 1;
    s.currLevel = 3;
    s.keyCount = 3;
    s.money = 100;
    auto closed = shot(s, "--scene level_CHESTS", 20, "chest_room_closed.png");
    auto opened = shot(s, "--scene level_CHESTS --autoplay", 170, "chest_room.png");
    ASSERT_TRUE(closed && opened);
    // The chests stand in the lower middle of the screen.
    const int before = goldPixels(*closed, 200, 330, 880, 330);
    const int after = goldPixels(*opened, 200, 330, 880, 330);
    EXPECT_GT(after, before + 800) << "gold pixels " << before << " -> " << after;
}

TEST_F(MetaScreenshots, TheLootBoxShowsTheWonHeroOnItsStand) {
    Save s;
    s.currConstact = 2;
    s.currLevel = 5;
    s.lootBoxLoadNextStage = true;
    // With this seed the second box (an ad, at once in this build) wins the first row's hero.
    auto img = shot(s, "--scene level_LOOTBOX --autoplay --seed 9", 305, "loot_box_hero.png");
    ASSERT_TRUE(img);
    EXPECT_EQ(*SaveFile::read().currHeroId, "H_2");
    EXPECT_TRUE(near(test::meanColor(*img, 540, 690, 200, 10), {0.25f, 0.64f, 0.3f})) << "claim button";
    // The hero's green coat in the middle of the frame, over the open box.
    const eng::Color coat = test::meanColor(*img, 610, 260, 60, 80);
    EXPECT_GT(coat.g, coat.r + 0.1f) << coat.r << " " << coat.g << " " << coat.b;
}

}  // namespace
