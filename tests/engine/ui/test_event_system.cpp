/*
 * Sends touches through the input layer and checks which UI element receives them and how it
 * reacts; the last test checks the order in which canvases are drawn. The tests build their
 * canvases from JSON, attach listeners that count or record, and step frames, because a touch is
 * acted on when the next frame runs. The canvas scale is 1 on the test screen, so the positions in
 * the JSON and those of the touches share one set of pixels with its origin at the bottom-left.
 */
#include "UiTest.h"
#include "engine/core/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace eng;

namespace test {
namespace {

// Anchors and pivot are all at the bottom-left, so pos is the lower left corner: {100, 100} with
// size {100, 50} covers x 100..200 and y 100..150, and a tap at {150, 125} hits the middle. The
// Image is the graphic that a touch can hit.
Json button(const std::string& name, Vec2 pos, Vec2 size, Json extra = Json::object()) {
    Json b = {{"type", "Button"}};
    // Fields in extra are added to the Button entry and replace those of the same name.
    b.update(extra);
    return uiNode(name, {0, 0}, {0, 0}, {0, 0}, pos, size, {{{"type", "Image"}}, b});
}

class EventTest : public UiTest {
protected:
    // The frame between press and release lets the press be handled before the finger lifts.
    void tap(Vec2 p) {
        Input::pressTouch(0, p);
        frames(1);
        Input::releaseTouch(0);
        frames(1);
    }
};

TEST_F(EventTest, TapOnAButtonClicksItAndNothingElse) {
    GameObject* root = build(canvasNode("Canvas", 0, {button("A", {100, 100}, {100, 50}), button("B", {400, 100}, {100, 50})}));
    int a = 0, b = 0;
    root->findChild("A")->getComponent<Button>()->onClick.add(&a, [&] { ++a; });
    root->findChild("B")->getComponent<Button>()->onClick.add(&b, [&] { ++b; });
    tap({150, 125});
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    // The sum shows that neither counter moved. Tapping empty space also clears the selection that
    // pressing A had made.
    tap({700, 500});  // over the scene
    EXPECT_EQ(a + b, 1);
    EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr);
}

TEST_F(EventTest, ReleasingAwayFromThePressedButtonIsNoClick) {
    GameObject* root = build(canvasNode("Canvas", 0, {button("A", {100, 100}, {100, 50}), button("B", {400, 100}, {100, 50})}));
    int a = 0, b = 0;
    root->findChild("A")->getComponent<Button>()->onClick.add(&a, [&] { ++a; });
    root->findChild("B")->getComponent<Button>()->onClick.add(&b, [&] { ++b; });
    Input::pressTouch(0, {150, 125});
    frames(1);
    // Pressed state and selection come with the press itself, before any click.
    EXPECT_TRUE(root->findChild("A")->getComponent<Button>()->isPressed());
    EXPECT_EQ(EventSystem::currentSelectedGameObject(), root->findChild("A"));
    // The finger is now over B. A click needs press and release on the same button, so B gets none
    // either.
    Input::moveTouch(0, {450, 125});
    frames(1);
    Input::releaseTouch(0);
    frames(1);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
}

TEST_F(EventTest, PointerOverUiIsTrueOverGraphicsAndFalseOverTheScene) {
    build(canvasNode("Canvas", 0, {button("A", {100, 100}, {100, 50})}));
    EXPECT_FALSE(EventSystem::isPointerOverGameObject());
    Input::pressTouch(0, {150, 125});
    // A second finger over empty space in the same frame: each finger must get its own answer.
    Input::pressTouch(1, {800, 600});
    frames(1);
    EXPECT_TRUE(EventSystem::isPointerOverGameObject());
    EXPECT_TRUE(EventSystem::isPointerOverGameObject(0));
    EXPECT_FALSE(EventSystem::isPointerOverGameObject(1));
    // No touch has this id, and the answer is false, not an error.
    EXPECT_FALSE(EventSystem::isPointerOverGameObject(7));
}

struct BlockCase {
    const char* what;
    Json overlayComponents;  // on the overlay's object
    // The list replaces the overlay's whole set of components, so each case decides what there is
    // to hit.
    Json overlayGroup;       // canvas group on the overlay's parent (null: none)
    bool underneathClicked;
};

class Blocking : public EventTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(Blocking, OverlaysBlockUnlessTheyOptOut) {
    const BlockCase& c = GetParam();
    // A null group gives a holder with no components, so the tree has the same shape in each case.
    Json holderComps = c.overlayGroup.is_null() ? Json::array() : Json::array({c.overlayGroup});
    // The holder's anchors span its parent with no size of its own added, so it fills the canvas.
    // The overlay inside covers the full 1280x720 and so lies over the button too.
    Json overlay = uiNode("Holder", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, holderComps,
                          {uiNode("Overlay", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1280, 720}, c.overlayComponents)});
    // Later children are on top, so the overlay has to come after the button to be able to block
    // it.
    GameObject* root = build(canvasNode("Canvas", 0, {button("Under", {100, 100}, {100, 50}), overlay}));
    int n = 0;
    root->findChild("Under")->getComponent<Button>()->onClick.add(&n, [&] { ++n; });
    tap({150, 125});
    EXPECT_EQ(n, c.underneathClicked ? 1 : 0) << c.what;
}

// Test names may hold only letters, digits and underscores, so cases are named by index and the
// sentence appears in the failure message. An alpha of 0 only hides a group; it takes
// blocksRaycasts set to false to let touches through.
INSTANTIATE_TEST_SUITE_P(
    Cases, Blocking,
    ::testing::Values(
        BlockCase{"an image on top blocks", {{{"type", "Image"}}}, nullptr, false},
        BlockCase{"an image that is no raycast target lets through", {{{"type", "Image"}, {"raycastTarget", false}}}, nullptr, true},
        BlockCase{"a group that blocks no raycasts lets through", {{{"type", "Image"}}},
                  {{"type", "CanvasGroup"}, {"blocksRaycasts", false}}, true},
        BlockCase{"a transparent group still blocks", {{{"type", "Image"}}}, {{"type", "CanvasGroup"}, {"alpha", 0}}, false},
        BlockCase{"a disabled image lets through", {{{"type", "Image"}, {"enabled", false}}}, nullptr, true}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(EventTest, HigherSortingCanvasIsOnTopWhateverTheCreationOrder) {
    // Made first on purpose: if the canvas created last were taken as the top one, the tap would
    // go to the wrong button.
    GameObject* top = build(canvasNode("Top", 10, {button("A", {100, 100}, {100, 50})}));
    GameObject* bottom = build(canvasNode("Bottom", 0, {button("A", {100, 100}, {100, 50})}));
    int t = 0, b = 0;
    top->findChild("A")->getComponent<Button>()->onClick.add(&t, [&] { ++t; });
    bottom->findChild("A")->getComponent<Button>()->onClick.add(&b, [&] { ++b; });
    tap({150, 125});
    EXPECT_EQ(t, 1);
    EXPECT_EQ(b, 0);
}

TEST_F(EventTest, NonInteractableButtonsIgnoreTaps) {
    // One button is switched off by its own flag, the other by a group on its parent.
    GameObject* root = build(canvasNode(
        "Canvas", 0,
        {button("Off", {100, 100}, {100, 50}, {{"interactable", false}}),
         uiNode("Group", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {{{"type", "CanvasGroup"}, {"interactable", false}}},
                {button("InGroup", {400, 100}, {100, 50})})}));
    // Both buttons share one counter, so a click on either would show.
    int n = 0;
    root->findChild("Off")->getComponent<Button>()->onClick.add(&n, [&] { ++n; });
    root->findChild("Group/InGroup")->getComponent<Button>()->onClick.add(&n, [&] { ++n; });
    tap({150, 125});
    tap({450, 125});
    EXPECT_EQ(n, 0);
    // The disabled look shows.
    EXPECT_EQ(root->findChild("Off")->getComponent<Image>()->tint(), root->findChild("Off")->getComponent<Button>()->disabledColor);
}

TEST_F(EventTest, ButtonInContentCallsTheNamedMethod) {
    // The target path starts with the root's own name, unlike the paths given to findChild, which
    // start below it.
    GameObject* root = build(canvasNode(
        "Canvas", 0,
        {button("A", {100, 100}, {100, 50}, {{"onClick", {{{"target", "Canvas/Other"}, {"method", "press"}}}}}),
         button("Other", {400, 100}, {100, 50})}));
    int n = 0;
    // Only the second button has a listener here. The tap lands on the first, so a count of 1
    // means that the named method ran and raised the click of the target.
    root->findChild("Other")->getComponent<Button>()->onClick.add(&n, [&] { ++n; });
    tap({150, 125});
    EXPECT_EQ(n, 1);
}

TEST_F(EventTest, PressingOnTextInsideAButtonClicksTheButton) {
    // The label fills the button and is left as a raycast target, so the touch hits the text first
    // and the click has to find its way up to the parent.
    Json label = uiNode("Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {{{"type", "Text"}, {"text", "开始"}}});
    Json b = button("A", {100, 100}, {100, 50});
    // Replaces the empty child list that the helper wrote.
    b["children"] = {label};
    GameObject* root = build(canvasNode("Canvas", 0, {b}));
    int n = 0;
    root->findChild("A")->getComponent<Button>()->onClick.add(&n, [&] { ++n; });
    tap({150, 125});
    EXPECT_EQ(n, 1);
}

TEST_F(EventTest, ToggleFlipsAndGroupsStayExclusive) {
    // Both toggles name the canvas object as their group, which is what makes them exclusive.
    auto toggle = [](const std::string& name, Vec2 pos, bool on) {
        return uiNode(name, {0, 0}, {0, 0}, {0, 0}, pos, {50, 50},
                      {{{"type", "Image"}}, {{"type", "Toggle"}, {"isOn", on}, {"group", "Canvas"}}});
    };
    GameObject* root = build(canvasNode("Canvas", 0, {toggle("T1", {100, 100}, true), toggle("T2", {300, 100}, false)}));
    frames(1);
    auto* t1 = root->findChild("T1")->getComponent<Toggle>();
    auto* t2 = root->findChild("T2")->getComponent<Toggle>();
    std::vector<bool> seen;
    t2->onValueChanged.add(&seen, [&](bool v) { seen.push_back(v); });
    EXPECT_TRUE(t1->isOn());
    tap({325, 125});
    EXPECT_TRUE(t2->isOn());
    EXPECT_FALSE(t1->isOn());
    tap({325, 125});  // the one that is on in a group stays on
    EXPECT_TRUE(t2->isOn());
    // One entry for two taps: the second changed nothing and so raised no event.
    EXPECT_EQ(seen, std::vector<bool>{true});
}

TEST_F(EventTest, DropdownOpensAListAndARowChoosesItsOption) {
    Json caption = uiNode("Caption", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {{{"type", "Text"}, {"raycastTarget", false}}});
    // The control covers x 100..300 and y 400..440, so the tap at {200, 420} opens it.
    Json dd = uiNode("DD", {0, 0}, {0, 0}, {0, 0}, {100, 400}, {200, 40},
                     {{{"type", "Image"}},
                      {{"type", "Dropdown"}, {"options", {"简单", "普通", "困难"}}, {"captionText", "Canvas/DD/Caption"},
                       {"itemHeight", 40}}},
                     {caption});
    GameObject* root = build(canvasNode("Canvas", 0, {dd}));
    frames(1);
    auto* d = root->findChild("DD")->getComponent<Dropdown>();
    // The caption shows option 0 before anything has been chosen.
    EXPECT_EQ(root->findChild("DD/Caption")->getComponent<Text>()->text, "简单");
    std::vector<int> seen;
    d->onValueChanged.add(&seen, [&](int v) { seen.push_back(v); });
    tap({200, 420});
    ASSERT_TRUE(d->isExpanded());
    // Rows hang below the control, 40 high each: the third row spans y 280..320.
    tap({200, 300});
    EXPECT_EQ(d->value(), 2);
    EXPECT_FALSE(d->isExpanded());
    EXPECT_EQ(root->findChild("DD/Caption")->getComponent<Text>()->text, "困难");
    // Opening the list raises no event; only the choice does.
    EXPECT_EQ(seen, std::vector<int>{2});
    // Three options give indices 0 to 2, so 99 becomes 2.
    d->setValue(99);
    EXPECT_EQ(d->value(), 2);  // clamped to the options
}

TEST_F(EventTest, SliderFollowsTheFingerAndDrivesItsFill) {
    Json fill = uiNode("Fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0},
                       {{{"type", "Image"}, {"imageType", "Filled"}, {"raycastTarget", false}}});
    Json s = uiNode("S", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 20},
                    {{{"type", "Image"}}, {{"type", "Slider"}, {"fillImage", "Canvas/S/Fill"}, {"maxValue", 10}}}, {fill});
    GameObject* root = build(canvasNode("Canvas", 0, {s}));
    frames(1);
    auto* slider = root->findChild("S")->getComponent<Slider>();
    // The slider covers x 100..300. A press at 150 is 50 of 200 pixels, a quarter, and with a
    // maximum of 10 that is 2.5. The press alone sets the value, with no drag needed.
    Input::pressTouch(0, {150, 110});
    frames(1);
    EXPECT_NEAR(slider->value(), 2.5f, 1e-4f);
    // The finger has left the slider's rectangle, yet the slider that was pressed goes on
    // following it.
    Input::moveTouch(0, {600, 110});  // past the end: clamped
    frames(1);
    EXPECT_FLOAT_EQ(slider->value(), 10);
    EXPECT_FLOAT_EQ(root->findChild("S/Fill")->getComponent<Image>()->fillAmount, 1);
    Input::releaseTouch(0);
    frames(1);
}

TEST_F(EventTest, CanvasesQueueTheirGraphicsBottomFirst) {
    // The canvas with the higher order is made first, so creation order alone would queue red
    // before blue.
    build(canvasNode("Top", 5, {uiNode("Red", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {{{"type", "Image"}, {"color", {1, 0, 0, 1}}}})}));
    build(canvasNode("Low", 0, {uiNode("Blue", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {{{"type", "Image"}, {"color", {0, 0, 1, 1}}}})}));
    // Drops batches left from earlier, so the list read below comes from the next frame.
    Draw2D::clear();
    frames(1);
    std::vector<Color> colours;
    // An untextured rectangle is two triangles, six vertices of one colour, so every sixth vertex
    // gives one colour per graphic.
    for (const auto& b : Draw2D::batches())
        for (size_t i = 0; i < b.triangles.size(); i += 6) colours.push_back(b.triangles[i].color);
    // Has to stop the test on failure, since size() - 2 would wrap round on a shorter list. The
    // last two entries are compared, so anything queued earlier does not matter.
    ASSERT_GE(colours.size(), 2u);
    EXPECT_EQ(colours[colours.size() - 2], (Color{0, 0, 1, 1}));
    EXPECT_EQ(colours.back(), (Color{1, 0, 0, 1}));
}

}  // namespace
}  // namespace test
