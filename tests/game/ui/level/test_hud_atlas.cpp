// The HUD draws its panels, buttons and icons from the one icon atlas: between
// texts the canvas is a single batch, and the magazine shows a cartridge icon
// per round.
#include <set>

#include "HudTest.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/Image.h"

namespace {

using test::HudTest;

TEST_F(HudTest, EveryImageOfTheShippedHudComesFromTheIconAtlas) {
    play({});
    auto atlas = eng::Resources::load<eng::Texture>("ui/icons");
    ASSERT_TRUE(atlas);
    int images = 0;
    for (eng::Image* img : hud->gameObject().getComponentsInChildren<eng::Image>(true)) {
        ++images;
        ASSERT_TRUE(img->sprite) << img->gameObject().name();
        EXPECT_EQ(img->sprite->texture, atlas) << img->gameObject().name() << " draws from " << img->sprite->name;
    }
    EXPECT_GT(images, 100);
}

TEST_F(HudTest, TheLobbyDrawsItsPicturesInOneBatchBetweenTexts) {
    eng::Screen::setShown(true);  // the batches are read from the 2D queue
    play({});
    frames(1);
    auto atlas = eng::Resources::load<eng::Texture>("ui/icons");
    const auto& batches = eng::Draw2D::batches();
    ASSERT_FALSE(batches.empty());
    int pictureBatches = 0;
    for (size_t i = 0; i < batches.size(); ++i) {
        const eng::DrawBatch2D& b = batches[i];
        if (b.alphaTexture) continue;  // glyphs
        EXPECT_EQ(b.texture, atlas) << "batch " << i << " is not drawn from the atlas";
        // Two picture batches in a row would have been one.
        if (i > 0 && !batches[i - 1].alphaTexture && batches[i - 1].scissor == b.scissor) ADD_FAILURE() << i;
        ++pictureBatches;
    }
    EXPECT_GT(pictureBatches, 0);
}

TEST_F(HudTest, TheMagazineIsOneCartridgeIconPerRound) {
    play({});
    auto* strip = ui("Scope/Bullets_cont/b1")->getComponent<eng::Image>();
    ASSERT_TRUE(strip);
    ASSERT_TRUE(strip->sprite);
    EXPECT_EQ(strip->type, eng::Image::Type::Tiled);
    for (int amo : {4, 2, 1, 0}) {
        hud->setAmoUI(amo);
        std::vector<eng::Vertex2D> mesh;
        strip->buildMesh(mesh);
        EXPECT_EQ(mesh.size(), size_t(amo) * 6u) << amo << " rounds";
    }
}

TEST_F(HudTest, KeySlotsAreKeyIconsThatLightUpWhenPicked) {
    play({.keys = 1});
    auto key = eng::Resources::load<eng::Sprite>("ui/icons/key");
    for (int k = 1; k <= 3; ++k) {
        auto* img = ui("KEYS/Key_" + std::to_string(k))->getComponent<eng::Image>();
        ASSERT_TRUE(img);
        EXPECT_EQ(img->sprite, key);
        // The key already held is lit, the others are dark keys.
        EXPECT_EQ(img->color.r < 0.5f, k > 1) << "slot " << k;
    }
    hud->setKeyUI(2);
    EXPECT_EQ(ui("KEYS/Key_2")->getComponent<eng::Image>()->color, eng::Color(1, 1, 1, 1));
    EXPECT_LT(ui("KEYS/Key_3")->getComponent<eng::Image>()->color.r, 0.5f);
}

}  // namespace
