/*
 * Checks the triangles and colour an Image produces for filled, tinted and aspect-preserving
 * drawing. Each fill case builds a one-image canvas from JSON, takes the image's mesh and reduces
 * it to two measures, total area and bounding box. The area tells how much is filled and the box
 * tells on which side. The last two tests leave the mesh out and ask the image for its final
 * colour and its drawn rectangle.
 */
#include <cmath>

#include "UiTest.h"
#include "engine/ui/Image.h"

using namespace eng;

namespace test {
namespace {

// Half the cross product of two edges is a triangle's area; the absolute value makes the winding
// irrelevant. Triangles that overlap are counted twice, so a mesh that covers a part two times
// over misses the expected area.
float area(const std::vector<Vertex2D>& v) {
    float a = 0;
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        Vec2 p = v[i].position, q = v[i + 1].position, r = v[i + 2].position;
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return a;
}

// The corners start inside out, so the first vertex replaces both. With no vertices the width
// stays negative, which is why the caller asks for bounds only in cases that expect something
// drawn.
Rect bounds(const std::vector<Vertex2D>& v) {
    Vec2 lo(1e9f), hi(-1e9f);
    for (auto& x : v) {
        lo = glm::min(lo, x.position);
        hi = glm::max(hi, x.position);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

struct FillCase {
    const char* method;
    int origin;
    float amount;
    bool clockwise;
    float expectedArea;   // of the 100x100 image at (0, 0)
    Rect expectedBounds;  // zero width: not checked
};

class ImageFill : public UiTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ImageFill, CoversTheFilledPart) {
    const FillCase& c = GetParam();
    GameObject* root = build(canvasNode(
        "Canvas", 0,
        {uiNode("Bar", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100},
                {{{"type", "Image"}, {"imageType", "Filled"}, {"fillMethod", c.method}, {"fillOrigin", c.origin},
                  {"fillAmount", c.amount}, {"fillClockwise", c.clockwise}}})}));
    std::vector<Vertex2D> mesh;
    root->findChild("Bar")->getComponent<Image>()->buildMesh(mesh);
    EXPECT_NEAR(area(mesh), c.expectedArea, 0.5f) << c.method << " origin " << c.origin << " amount " << c.amount;
    if (c.expectedBounds.width > 0) {
        Rect b = bounds(mesh);
        EXPECT_NEAR(b.x, c.expectedBounds.x, 0.01f);
        EXPECT_NEAR(b.y, c.expectedBounds.y, 0.01f);
        EXPECT_NEAR(b.width, c.expectedBounds.width, 0.01f);
        EXPECT_NEAR(b.height, c.expectedBounds.height, 0.01f);
    }
}

// In the first radial case the pie's centre is (50, 50) and it starts at the bottom edge. An
// eighth of a turn clockwise sweeps from (50, 0) to the corner (0, 0): a triangle of 50 * 50 / 2 =
// 1250 within the lower left quarter. Counter-clockwise, the quarter turn lands on the right
// instead.
INSTANTIATE_TEST_SUITE_P(
    Methods, ImageFill,
    ::testing::Values(FillCase{"Horizontal", 0, 0.3f, true, 3000, {0, 0, 30, 100}},
                      FillCase{"Horizontal", 1, 0.3f, true, 3000, {70, 0, 30, 100}},
                      FillCase{"Vertical", 0, 0.25f, true, 2500, {0, 0, 100, 25}},
                      FillCase{"Vertical", 1, 0.25f, true, 2500, {0, 75, 100, 25}},
                      FillCase{"Horizontal", 0, 0, true, 0, {}},
                      FillCase{"Horizontal", 0, 1.7f, true, 10000, {0, 0, 100, 100}},  // clamped
                      FillCase{"Vertical", 0, -0.5f, true, 0, {}},
                      // A pie from the bottom edge: eighths of the turn are eighths of the square.
                      FillCase{"Radial360", 0, 0.125f, true, 1250, {0, 0, 50, 50}},
                      FillCase{"Radial360", 0, 0.25f, true, 2500, {0, 0, 50, 50}},
                      FillCase{"Radial360", 0, 0.25f, false, 2500, {50, 0, 50, 50}},
                      FillCase{"Radial360", 2, 0.5f, true, 5000, {50, 0, 50, 100}},
                      FillCase{"Radial360", 3, 0.75f, true, 7500, {0, 0, 100, 100}},
                      FillCase{"Radial360", 1, 1.0f, true, 10000, {0, 0, 100, 100}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(UiTest, ImageColourCarriesTintAndGroupAlpha) {
    GameObject* root = build(canvasNode(
        "Canvas", 0,
        {uiNode("Group", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {{{"type", "CanvasGroup"}, {"alpha", 0.5}}},
                {uiNode("Img", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10},
                        {{{"type", "Image"}, {"color", {1, 0, 0, 0.8}}}})})}));
    auto* img = root->findChild("Group/Img")->getComponent<Image>();
    img->setTint({0.5f, 1, 1, 1});
    Color c = img->drawColor();
    // Colour, tint and group alpha multiply: red is 1 * 0.5, alpha is 0.8 * 1 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.a, 0.4f);
}

TEST_F(UiTest, PreserveAspectFitsTheSpriteInsideTheRectangle) {
    GameObject* root = build(canvasNode("Canvas", 0, {uiNode("Img", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 100})}));
    auto* img = root->findChild("Img")->addComponent<Image>();
    img->sprite = Sprite::whole(std::make_shared<Texture>(4, 4, std::vector<uint8_t>{}));
    img->preserveAspect = true;
    // A square sprite in 200x100 is limited by the height, so it is drawn 100x100. It sits
    // centred, from x = 50 to 150, hence the centre at 100.
    Rect r = img->drawnRect();
    EXPECT_FLOAT_EQ(r.width, 100);
    EXPECT_FLOAT_EQ(r.height, 100);
    EXPECT_FLOAT_EQ(r.center().x, 100);
}

}  // namespace
}  // namespace test
