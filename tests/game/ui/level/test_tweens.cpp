// The fade tweens stepped by the world: delay, end value, completion events,
// play styles and time scale.
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/ui/level/TweenAlpha.h"
#include "support/EngineTest.h"

namespace {

class Tweens : public test::EngineTest {
protected:
    TweenValue* make(TweenBase::playStyles style, float delay, float duration, float from = 0, float to = 1) {
        auto* t = eng::createObject("tween")->addComponent<TweenValue>();
        t->myTweenType = style;
        t->delay = delay;
        t->duration = duration;
        t->startValue = from;
        t->endValue = to;
        t->TweenCompleted.add(this, [this] { ++completions; });
        return t;
    }
    void TearDown() override {
        eng::Time::setTimeScale(1);
        EngineTest::TearDown();
    }
    int completions = 0;
};

TEST_F(Tweens, SingleWaitsItsDelayThenReachesTheEndOnce) {
    TweenValue* t = make(TweenBase::playStyles::Single, 0.5f, 0.4f, 0, 1);
    t->Begin();
    seconds(0.45f);
    EXPECT_EQ(t->value, 0.0f) << "still in the delay";
    seconds(0.2f);
    EXPECT_GT(t->value, 0.0f);
    EXPECT_LT(t->value, 1.0f);
    seconds(0.3f);
    EXPECT_EQ(t->value, 1.0f);
    EXPECT_FALSE(t->isPlaying);
    EXPECT_TRUE(t->isDone);
    seconds(1.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(Tweens, PingPongOnceGoesThereAndBackWithTwoCompletions) {
    TweenValue* t = make(TweenBase::playStyles::PingPongOnce, 0, 0.3f, 0, 1);
    t->Begin();
    seconds(2.0f);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(t->value, 0.0f);
    EXPECT_FALSE(t->isPlaying);
    EXPECT_TRUE(t->isDone);
}

TEST_F(Tweens, BeginInstantlySkipsTheDelay) {
    TweenValue* t = make(TweenBase::playStyles::Single, 1.0f, 0.4f, 0, 1);
    t->BeginInstantly();
    seconds(0.1f);
    EXPECT_GT(t->value, 0.0f);
}

TEST_F(Tweens, LoopingRestartsAndStopEndsAtOnce) {
    TweenValue* t = make(TweenBase::playStyles::Looping, 0, 0.25f, 0, 1);
    t->Begin();
    seconds(0.9f);
    EXPECT_EQ(completions, 3);
    EXPECT_TRUE(t->isPlaying);
    t->Stop();
    EXPECT_FALSE(t->isPlaying);
    EXPECT_EQ(t->value, 1.0f);
    EXPECT_EQ(completions, 4);
}

TEST_F(Tweens, SingleAndSwitchRunsBackOnTheNextBegin) {
    TweenValue* t = make(TweenBase::playStyles::SingleAndSwitch, 0, 0.3f, 0, 1);
    t->Begin();
    seconds(0.5f);
    EXPECT_EQ(t->value, 1.0f);
    t->Begin();
    seconds(0.5f);
    EXPECT_EQ(t->value, 0.0f);
}

TEST_F(Tweens, PauseFreezesTheRun) {
    TweenValue* t = make(TweenBase::playStyles::Single, 0, 0.4f);
    t->Begin();
    seconds(0.1f);
    t->Pause();
    const float held = t->value;
    seconds(1.0f);
    EXPECT_EQ(t->value, held);
    t->Resume();
    seconds(0.5f);
    EXPECT_EQ(t->value, 1.0f);
}

TEST_F(Tweens, SlowMotionSlowsOnlyTweensThatFollowGameTime) {
    struct Case {
        bool ignoreTimeScale;
        bool doneAfterDuration;
    };
    for (Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.ignoreTimeScale);
        eng::Time::setTimeScale(0.5f);
        TweenValue* t = make(TweenBase::playStyles::Single, 0, 0.4f);
        t->IgnoreTimeScale = c.ignoreTimeScale;
        t->Begin();
        eng::World::get().stepFrames(30);  // 0.5 s of real time, 0.25 s of game time
        EXPECT_EQ(t->isDone, c.doneAfterDuration);
    }
}

TEST_F(Tweens, AlphaDrivesTheCanvasGroupOrElseTheImageKeepingItsColour) {
    eng::GameObject* withGroup = eng::createObject("group");
    withGroup->addComponent<eng::Image>();
    auto* group = withGroup->addComponent<eng::CanvasGroup>();
    auto* fadeGroup = withGroup->addComponent<TweenAlpha>();
    eng::GameObject* plain = eng::createObject("image");
    auto* image = plain->addComponent<eng::Image>();
    image->color = eng::Color(0.2f, 0.4f, 0.6f, 1);
    auto* fadeImage = plain->addComponent<TweenAlpha>();
    for (TweenAlpha* f : {fadeGroup, fadeImage}) f->Begin(1.0f, 0.25f);
    seconds(1.0f);
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);
    EXPECT_EQ(image->color, eng::Color(0.2f, 0.4f, 0.6f, 0.25f));
}

}  // namespace
