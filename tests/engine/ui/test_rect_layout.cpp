/*
 * Checks where RectTransforms land on screen, in pixels with y growing upwards. Most tests build a
 * small canvas tree from anchors, pivot, position and size, then compare the resulting screen
 * rectangle with one worked out by hand. The table covers single boxes on two screen shapes; the
 * tests after it cover nesting, scale and rotation, and the setters that work back from offsets or
 * a screen position. The canvas scale formula is also tested alone, without a canvas.
 */
#include <cmath>

#include "UiTest.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

using namespace eng;

namespace test {
namespace {

// The five vectors stand in the order uiNode takes them: lower and upper anchor, pivot, position,
// size. They are in canvas units, while the expected rectangle is in pixels, so the two differ
// once the canvas is scaled.
struct LayoutCase {
    const char* what;
    int screenW, screenH;
    Vec2 aMin, aMax, pivot, pos, size;
    Rect expected;  // screen pixels
};

class RectLayout : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RectLayout, PlacesTheRectangleOnScreen) {
    const LayoutCase& c = GetParam();
    // The size is set before the canvas is built, so the layout is measured against the case's
    // screen.
    Screen::setSize(c.screenW, c.screenH);
    GameObject* root = build(canvasNode("Canvas", 0, {uiNode("Box", c.aMin, c.aMax, c.pivot, c.pos, c.size)}));
    Rect r = rect(root, "Box")->screenRect();
    EXPECT_NEAR(r.x, c.expected.x, 0.01f) << c.what;
    EXPECT_NEAR(r.y, c.expected.y, 0.01f) << c.what;
    EXPECT_NEAR(r.width, c.expected.width, 0.01f) << c.what;
    EXPECT_NEAR(r.height, c.expected.height, 0.01f) << c.what;
}

// At 2520x1080 (21:9) a 1280x720 reference matched halfway scales by
// sqrt(2520/1280 * 1080/720) = sqrt(2.953125) = 1.71846; the canvas is 1466.4 x 628.5 units.
constexpr float k21 = 1.7184658f;

// Top-left case: the anchor is (0, 720), the position moves the pivot to (20, 690), and as the
// pivot is the top edge the bottom lies at 690 - 50 = 640. With stretched anchors the size is
// added to the anchored span: 1280 - 40 = 1240 wide, with 20 left on either side.
INSTANTIATE_TEST_SUITE_P(
    Anchors, RectLayout,
    ::testing::Values(
        LayoutCase{"centred", 1280, 720, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {540, 310, 200, 100}},
        LayoutCase{"top-left corner, pivot top-left", 1280, 720, {0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 50}, {20, 640, 100, 50}},
        LayoutCase{"bottom-right, pivot bottom-right", 1280, 720, {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 50}, {1170, 10, 100, 50}},
        LayoutCase{"stretched with margins", 1280, 720, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {20, 10, 1240, 700}},
        LayoutCase{"stretched horizontally along the bottom", 1280, 720, {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 60}, {0, 5, 1280, 60}},
        LayoutCase{"21:9 centred scales the size", 2520, 1080, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100},
                   {1260 - 100 * k21, 540 - 50 * k21, 200 * k21, 100 * k21}},
        LayoutCase{"21:9 top-right stays in the corner", 2520, 1080, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 40},
                   {2520 - 110 * k21, 1080 - 50 * k21, 100 * k21, 40 * k21}},
        LayoutCase{"21:9 stretched fills the wider screen", 2520, 1080, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0},
                   {0, 0, 2520, 1080}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(UiTest, ChildrenLayOutInsideTheirParentsRectangle) {
    GameObject* root = build(canvasNode(
        "Canvas", 0,
        {uiNode("Panel", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 200}, Json::array(),
                {uiNode("Half", {0.5f, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}),
                 uiNode("Dot", {1, 1}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {20, 20})})}));
    // The panel spans x 100 to 500. Anchors from 0.5 to 1 give its right half, starting at 100 +
    // 200 = 300.
    Rect half = rect(root, "Panel/Half")->screenRect();
    EXPECT_FLOAT_EQ(half.x, 300);
    EXPECT_FLOAT_EQ(half.width, 200);
    EXPECT_FLOAT_EQ(half.height, 200);
    // The panel's upper right corner is (500, 300), so the dot's pivot is at (490, 290). It
    // reaches 10 to either side, up to x = 500: 495 hits and 505 misses.
    EXPECT_EQ(rect(root, "Panel/Dot")->screenPosition(), Vec2(490, 290));
    EXPECT_TRUE(rect(root, "Panel/Dot")->containsScreenPoint({495, 295}));
    EXPECT_FALSE(rect(root, "Panel/Dot")->containsScreenPoint({505, 295}));
}

TEST_F(UiTest, ScaleAndRotationTurnAboutThePivot) {
    GameObject* root = build(canvasNode("Canvas", 0, {uiNode("Box", {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {40, 20})}));
    RectTransform* box = rect(root, "Box");
    box->setLocalScale({2, 2, 1});
    // The pivot stays at (100, 100) while 40x20 doubles to 80x40, so the lower left corner is (100
    // - 40, 100 - 20).
    EXPECT_EQ(box->screenRect(), (Rect{60, 80, 80, 40}));
    box->setLocalScale({1, 1, 1});
    box->setLocalEulerAngles({0, 0, 90});
    // After a quarter turn the screen rectangle is the box around the turned shape, so width and
    // height change places.
    Rect r = box->screenRect();
    EXPECT_NEAR(r.width, 20, 1e-3f);
    EXPECT_NEAR(r.height, 40, 1e-3f);
    EXPECT_NEAR(r.center().x, 100, 1e-3f);
}

TEST_F(UiTest, OffsetsAndScreenPositionRoundTrip) {
    GameObject* root = build(canvasNode("Canvas", 0, {uiNode("Box", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})}));
    RectTransform* box = rect(root, "Box");
    box->setOffsetMin({10, 20});
    box->setOffsetMax({-30, -40});
    EXPECT_EQ(box->offsetMin(), Vec2(10, 20));
    EXPECT_EQ(box->offsetMax(), Vec2(-30, -40));
    // Offsets are measured from the anchored corners: the right edge is 1280 - 30 = 1250 and the
    // top 720 - 40 = 680, leaving 1240x660.
    EXPECT_EQ(box->screenRect(), (Rect{10, 20, 1240, 660}));
    box->setScreenPosition({100, 100});
    EXPECT_NEAR(box->screenPosition().x, 100, 1e-3f);
    EXPECT_NEAR(box->screenPosition().y, 100, 1e-3f);
}

TEST(CanvasScalerMath, MatchBlendsWidthAndHeightInLogSpace) {
    CanvasScaler s;
    s.matchWidthOrHeight = 0;
    EXPECT_FLOAT_EQ(s.computeScale(2560, 720), 2.0f);
    s.matchWidthOrHeight = 1;
    EXPECT_FLOAT_EQ(s.computeScale(2560, 720), 1.0f);
    s.matchWidthOrHeight = 0.5f;
    // The width ratio is 2 and the height ratio 1. Blending the logarithms halfway gives sqrt(2 *
    // 1), about 1.414, where a plain average would give 1.5.
    EXPECT_NEAR(s.computeScale(2560, 720), std::sqrt(2.0f), 1e-5f);
    s.referenceResolution = {0, 0};
    EXPECT_FLOAT_EQ(s.computeScale(2560, 720), 1.0f);  // a broken reference does not divide by zero
}

}  // namespace
}  // namespace test
