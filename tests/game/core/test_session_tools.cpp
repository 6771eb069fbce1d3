// Developer slow motion and the platform toast.
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "game/core/GameTools.h"
#include "game/core/TimeManager.h"
#include "support/EngineTest.h"

namespace {

using SessionTools = test::EngineTest;

TEST_F(SessionTools, TheSlowMotionKeyTogglesTimeAndPhysicsStep) {
    auto* tm = eng::createObject("time")->addComponent<TimeManager>();
    frames(1);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);

    eng::Input::pressKey('z');
    frames(1);
    eng::Input::releaseKey('z');
    frames(1);
    EXPECT_TRUE(tm->isOn);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.05f);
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

TEST_F(SessionTools, AndroidToastGoesThroughThePlatformToast) {
    GameTools::AndroidToast("实名认证成功");
    ASSERT_EQ(eng::Platform::toasts().size(), 1u);
    EXPECT_EQ(eng::Platform::toasts()[0], "实名认证成功");
}

}  // namespace
