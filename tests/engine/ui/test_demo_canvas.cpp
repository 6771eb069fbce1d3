// The demo scene's canvas driven through the real input path.
#include "UiTest.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace eng;

namespace test {
namespace {

class DemoCanvas : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Put in place before the scene loads, so that any sound the scene starts already goes to
        // it.
        useSilentAudioOutput();
        ASSERT_TRUE(SceneManager::loadSceneNow("demo_render"));
        frames(1);
        button = GameObject::find("StartButton");
        // A failed ASSERT in SetUp also keeps the test body from running, so the tests can use
        // button without checking it.
        ASSERT_NE(button, nullptr);
    }
    // The cast is to a reference, so an object without a RectTransform throws instead of giving
    // null.
    Vec2 centreOf(GameObject* go) { return dynamic_cast<RectTransform&>(go->transform()).screenRect().center(); }
    GameObject* button = nullptr;
};

TEST_F(DemoCanvas, TappingTheButtonRunsItsHandlerAndStartsTheClickSound) {
    int clicks = 0;
    button->getComponent<Button>()->onClick.add(&clicks, [&] { ++clicks; });
    Vec2 at = centreOf(button);
    // Press and release are stepped in separate frames, so the state of the held finger can be
    // checked between them.
    Input::pressTouch(0, at);
    frames(1);
    EXPECT_TRUE(EventSystem::isPointerOverGameObject());
    EXPECT_EQ(clicks, 0);  // a press alone is no click
    Input::releaseTouch(0);
    frames(1);
    EXPECT_EQ(clicks, 1);
    auto* sound = button->getComponent<AudioSource>();
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_EQ(AudioSystem::startedClips(), std::vector<std::string>{"click"});
    frames(30);  // the beep is 0.12 s
    EXPECT_FALSE(sound->isPlaying());
}

TEST_F(DemoCanvas, PointerOverUiIsFalseOverTheScene) {
    Input::pressTouch(0, {640, 400});  // the middle of the 3D view
    frames(1);
    EXPECT_FALSE(EventSystem::isPointerOverGameObject());
    // The query for finger 0 must agree with the one that names no finger.
    EXPECT_FALSE(EventSystem::isPointerOverGameObject(0));
    Input::releaseTouch(0);
    frames(1);
    EXPECT_TRUE(AudioSystem::startedClips().empty());
}

TEST_F(DemoCanvas, BarAndTextsAreQueuedForDrawing) {
    auto* fill = GameObject::find("Fill")->getComponent<Image>();
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.7f);
    EXPECT_EQ(GameObject::find("Label")->getComponent<Text>()->text, "<b>开始游戏</b>");
    size_t vertices = 0;
    // The list holds single vertices, three to a triangle, so a plain rectangle counts as six.
    for (const auto& b : Draw2D::batches()) vertices += b.triangles.size();
    EXPECT_GE(vertices, 3u * 6u);  // bar back, fill, button, and glyphs when a font is there
}

TEST_F(DemoCanvas, NothingIsQueuedWhileNothingShowsTheFramesAndTapsStillWork) {
    // SetUp has already run a frame with drawing on, so an empty list also shows that the batches
    // of that frame are gone.
    Screen::setShown(false);
    frames(1);
    EXPECT_TRUE(Draw2D::batches().empty());
    // Taps hit graphics by their rectangles, drawn or not.
    int clicks = 0;
    button->getComponent<Button>()->onClick.add(&clicks, [&] { ++clicks; });
    // The centre comes from the button's rectangle, which is still laid out while nothing is
    // shown.
    Input::pressTouch(0, centreOf(button));
    frames(1);
    Input::releaseTouch(0);
    frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(Draw2D::batches().empty());
    Screen::setShown(true);
    // Queuing resumes with the next frame after the switch; nothing has to be rebuilt.
    frames(1);
    EXPECT_FALSE(Draw2D::batches().empty());
}

}  // namespace
}  // namespace test
