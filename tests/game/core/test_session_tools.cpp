// Developer slow motion and the platform toast.
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "game/core/GameTools.h"
#include "game/core/TimeManager.h"
#include "support/EngineTest.h"

namespace {

using SessionTools = test::EngineTest;

// Runs TimeManager frame by frame with an injected 'z' key and watches the engine's global time
// scale and physics step. A key press flips isOn; while it is on, time runs at 0.05, and switching
// it off brings back 1.0. Other tests set isOn or the time scale directly to see when the
// component writes the scale and when it leaves it alone. The last test checks that a toast text
// reaches the platform's list unchanged.
TEST_F(SessionTools, TheSlowMotionKeyTogglesTimeAndPhysicsStep) {
    auto* tm = eng::createObject("time")->addComponent<TimeManager>();
    frames(1);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);

    // A toggle needs a new press, so the key is released and a frame passes before it is pressed
    // again below.
    eng::Input::pressKey('z');
    frames(1);
    eng::Input::releaseKey('z');
    frames(1);
    EXPECT_TRUE(tm->isOn);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.05f);
    // The physics step shrinks along with time, from 0.02 to 0.05 * 0.05 = 0.0025.
    EXPECT_FLOAT_EQ(eng::Time::fixedDeltaTime(), 0.05f * 0.05f);

    eng::Input::pressKey('z');
    frames(1);
    eng::Input::releaseKey('z');
    frames(1);
    EXPECT_FALSE(tm->isOn);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(eng::Time::fixedDeltaTime(), 0.02f);
}

TEST_F(SessionTools, HoldingTheKeyTogglesOnce) {
    auto* tm = eng::createObject("time")->addComponent<TimeManager>();
    eng::Input::pressKey('z');
    frames(5);
    EXPECT_TRUE(tm->isOn);
}

// Levels carry the tool: while it is off, the victory slow motion and a
// pause keep the time scale they set.
TEST_F(SessionTools, TheSlowMotionToolLeavesOtherTimeScalesAloneWhileOff) {
    eng::createObject("time")->addComponent<TimeManager>();
    // 0.5 stands for slow motion and 0 for a pause. Three frames give the component the chance to
    // overwrite either value.
    for (float scale : {0.5f, 0.0f}) {
        eng::Time::setTimeScale(scale);
        frames(3);
        EXPECT_FLOAT_EQ(eng::Time::timeScale(), scale);
    }
    eng::Time::setTimeScale(1.0f);
}

TEST_F(SessionTools, TurningTheSlowMotionOffRestoresNormalTimeOnce) {
    auto* tm = eng::createObject("time")->addComponent<TimeManager>();
    // Setting the flag directly has the same effect as the key after one frame.
    tm->isOn = true;
    frames(1);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.05f);
    tm->isOn = false;
    frames(1);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
    // The return to 1.0 happens once, on the frame that sees the flag go off. If it were repeated
    // on later frames, this 0.5 would not last.
    eng::Time::setTimeScale(0.5f);
    frames(2);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.5f);
    eng::Time::setTimeScale(1.0f);
}

TEST_F(SessionTools, AndroidToastGoesThroughThePlatformToast) {
    GameTools::AndroidToast("实名认证成功");
    // Stops here if the list is empty, since its first entry is read next.
    ASSERT_EQ(eng::Platform::toasts().size(), 1u);
    EXPECT_EQ(eng::Platform::toasts()[0], "实名认证成功");
}

}  // namespace
