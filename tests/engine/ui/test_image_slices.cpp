// Nine-slice and tiled images, and sprites taken from an icon atlas.
#include <algorithm>
#include <cmath>

#include "UiTest.h"
#include "engine/core/Resources.h"
#include "engine/ui/Image.h"

using namespace eng;

namespace test {
namespace {

// A 100x50 sprite with a 10-pixel border all round, in a 200x100 texture at (50, 25).
std::shared_ptr<Sprite> bordered() {
    auto s = Sprite::create(std::make_shared<Texture>(200, 100, std::vector<uint8_t>{}), {50, 25, 100, 50});
    s->border = {10, 10, 10, 10};
    return s;
}

// Distinct x (or y) positions the mesh's vertices take.
std::vector<float> steps(const std::vector<Vertex2D>& v, bool alongX) {
    std::vector<float> out;
    for (const Vertex2D& p : v) {
        float x = alongX ? p.position.x : p.position.y;
        if (std::none_of(out.begin(), out.end(), [&](float o) { return std::fabs(o - x) < 0.01f; })) out.push_back(x);
    }
    std::sort(out.begin(), out.end());
    return out;
}

class ImageSlices : public UiTest {
protected:
    Image* image(Vec2 size, const char* type, std::shared_ptr<Sprite> sprite) {
        GameObject* root = build(canvasNode("Canvas", 0, {uiNode("Img", {0, 0}, {0, 0}, {0, 0}, {0, 0}, size,
                                                                 {{{"type", "Image"}, {"imageType", type}}})}));
        auto* img = root->findChild("Img")->getComponent<Image>();
        img->sprite = std::move(sprite);
        return img;
    }
};

TEST_F(ImageSlices, SlicedCornersKeepTheirSizeWhileTheMiddleStretches) {
    Image* img = image({300, 120}, "Sliced", bordered());
    std::vector<Vertex2D> mesh;
    img->buildMesh(mesh);
    EXPECT_EQ(mesh.size(), 9u * 6u);
    EXPECT_EQ(steps(mesh, true), (std::vector<float>{0, 10, 290, 300}));
    EXPECT_EQ(steps(mesh, false), (std::vector<float>{0, 10, 110, 120}));
    // The corner quad samples exactly the sprite's 10-pixel corner of the texture.
    auto corner = std::find_if(mesh.begin(), mesh.end(), [](const Vertex2D& v) {
        return std::fabs(v.position.x - 10) < 0.01f && std::fabs(v.position.y - 10) < 0.01f;
    });
    ASSERT_NE(corner, mesh.end());
    EXPECT_NEAR(corner->uv.x, 60.0f / 200.0f, 1e-5f);
    EXPECT_NEAR(corner->uv.y, 1 - 35.0f / 100.0f, 1e-5f);
}

TEST_F(ImageSlices, SlicedBordersShrinkTogetherInASmallRectangle) {
    Image* img = image({10, 40}, "Sliced", bordered());
    std::vector<Vertex2D> mesh;
    img->buildMesh(mesh);
    // Borders of 10 + 10 in a width of 10 halve; the middle column vanishes.
    EXPECT_EQ(steps(mesh, true), (std::vector<float>{0, 5, 10}));
    EXPECT_EQ(steps(mesh, false), (std::vector<float>{0, 5, 35, 40}));
}

TEST_F(ImageSlices, SlicedWithoutBorderIsOneQuad) {
    auto plain = Sprite::create(std::make_shared<Texture>(8, 8, std::vector<uint8_t>{}), {0, 0, 8, 8});
    Image* img = image({50, 50}, "Sliced", plain);
    std::vector<Vertex2D> mesh;
    img->buildMesh(mesh);
    EXPECT_EQ(mesh.size(), 6u);
}

struct TileCase {
    Vec2 size;
    size_t tiles;
    float lastU;  // texture u at the right end of the last column
};

class ImageTiles : public ImageSlices, public ::testing::WithParamInterface<TileCase> {};

TEST_P(ImageTiles, RepeatsTheSpriteAtItsPixelSize) {
    const TileCase& c = GetParam();
    // A 60x85 cartridge at the texture's left edge.
    auto s = Sprite::create(std::make_shared<Texture>(120, 85, std::vector<uint8_t>{}), {0, 0, 60, 85});
    Image* img = image(c.size, "Tiled", s);
    std::vector<Vertex2D> mesh;
    img->buildMesh(mesh);
    EXPECT_EQ(mesh.size(), c.tiles * 6u);
    if (c.tiles) {
        float maxU = 0;
        for (const Vertex2D& v : mesh)
            if (std::fabs(v.position.x - c.size.x) < 0.01f) maxU = std::max(maxU, v.uv.x);
        EXPECT_NEAR(maxU, c.lastU, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Magazines, ImageTiles,
                         ::testing::Values(TileCase{{240, 85}, 4, 0.5f},   // four cartridges
                                           TileCase{{60, 85}, 1, 0.5f},    // the last one
                                           TileCase{{0, 85}, 0, 0},        // empty
                                           TileCase{{90, 85}, 2, 0.25f},   // half a cartridge is cut
                                           TileCase{{120, 170}, 4, 0.5f},  // two rows
                                           TileCase{{600000, 85}, 0, 0}),  // a runaway size draws nothing
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(ImageSlices, AtlasSpritesShareOneTextureAndCarryTheirBorder) {
    auto coin = Resources::load<Sprite>("ui/icons/coin");
    auto button = Resources::load<Sprite>("ui/icons/button");
    ASSERT_TRUE(coin);
    ASSERT_TRUE(button);
    EXPECT_EQ(coin->texture, button->texture);
    EXPECT_EQ(coin->texture, Resources::load<Texture>("ui/icons"));
    EXPECT_GT(coin->rect.width, 0);
    EXPECT_FALSE(coin->hasBorder());
    EXPECT_TRUE(button->hasBorder());
    EXPECT_LE(button->border.x + button->border.z, button->rect.width);
    // The coin's middle is gold in the texture.
    const Texture& t = *coin->texture;
    int x = int(coin->rect.x + coin->rect.width / 2), y = t.height() - 1 - int(coin->rect.y + coin->rect.height / 2);
    const uint8_t* p = &t.pixels()[(size_t(y) * size_t(t.width()) + size_t(x)) * 4];
    EXPECT_GT(p[0], 180);
    EXPECT_GT(p[1], 130);
    EXPECT_LT(p[2], 140);
    EXPECT_EQ(p[3], 255);
}

TEST_F(ImageSlices, AnUnknownAtlasSpriteIsMissingNotTheWholeSheet) {
    EXPECT_EQ(Resources::load<Sprite>("ui/icons/no_such_icon"), nullptr);
    EXPECT_EQ(Sprite::fromAtlas("ui/icons", "{not json", "coin"), nullptr);
    EXPECT_EQ(Sprite::fromAtlas("ui/icons", R"({"texture": "ui/icons", "sprites": {}})", "coin"), nullptr);
}

}  // namespace
}  // namespace test
