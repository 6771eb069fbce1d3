// Tweens and sequences stepped by the real world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "support/EngineTest.h"

namespace test {
namespace {

class TweenTest : public EngineTest {
protected:
    eng::Transform& object(const std::string& name = "mover") { return eng::createObject(name)->transform(); }
};

TEST_F(TweenTest, MoveReachesItsEndAndCompletesOnce) {
    eng::Transform& t = object();
    int completed = 0;
    auto tw = eng::Tweens::move(t, {10, 0, 0}, 1.0f);
    tw->setEase(eng::Ease::Linear).onComplete([&] { ++completed; });
    frames(1);  // made between frames: starts with the next frame
    frames(30);
    // At 60 frames a second one frame moves 10/60 = 0.17 units, so the tolerance allows for about
    // one frame.
    EXPECT_NEAR(t.position().x, 5.0f, 0.2f);
    // 70 frames in all outlast the 60 of the tween: the position must not overshoot, nor the
    // completion repeat.
    frames(40);
    EXPECT_FLOAT_EQ(t.position().x, 10.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tw->isActive());
    EXPECT_EQ(eng::Tweens::activeCount(), 0u);
}

TEST_F(TweenTest, DelayHoldsTheStartAndStartValueIsReadWhenItEnds) {
    eng::Transform& t = object();
    auto tw = eng::Tweens::moveLocal(t, {0, 4, 0}, 0.5f);
    tw->setDelay(0.5f).setEase(eng::Ease::Linear);
    seconds(0.25f);
    t.setLocalPosition({0, 2, 0});  // moved by someone else during the delay
    // 0.75 s in all, less the 0.5 s delay, is half of the move. A start read at creation, 0, would
    // give 2 here instead of 3.
    seconds(0.5f);
    EXPECT_NEAR(t.localPosition().y, 3.0f, 0.1f);  // from 2, half way to 4
}

TEST_F(TweenTest, YoyoLoopsComeBackAndCountSteps) {
    float value = -1;
    int steps = 0, completed = 0;
    auto tw = eng::Tweens::value(0, 1, 0.5f, [&](float v) { value = v; });
    tw->setLoops(2, eng::LoopType::Yoyo).setEase(eng::Ease::Linear);
    tw->onStepComplete([&] { ++steps; }).onComplete([&] { ++completed; });
    // 0.1 s into the way back the value is about 0.8; a restarting loop would stand near 0.2.
    seconds(0.5f + 0.1f);
    EXPECT_GT(value, 0.5f);
    seconds(0.6f);
    EXPECT_FLOAT_EQ(value, 0.0f);
    // A step is one loop, forward or back; completion comes once, after the last.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, EndlessLoopsKeepRunningUntilKilled) {
    float value = 0;
    auto tw = eng::Tweens::value(0, 1, 0.2f, [&](float v) { value = v; });
    tw->setLoops(-1).setEase(eng::Ease::Linear);
    seconds(3.0f);
    EXPECT_TRUE(tw->isPlaying());
    // 3.0 s hold about 15 loops of 0.2 s, so the bound leaves slack for frame rounding.
    EXPECT_GT(tw->completedLoops(), 10);
    tw->kill();
    float frozen = value;
    seconds(0.3f);
    EXPECT_FLOAT_EQ(value, frozen);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEnd) {
    eng::Transform& t = object();
    bool done = false, killed = false;
    auto tw = eng::Tweens::scale(t, 3.0f, 2.0f);
    tw->onComplete([&] { done = true; }).onKill([&] { killed = true; });
    frames(5);
    // Five frames of a 2 s tween are only its start, so the 3 comes from this call, which sets the
    // end value and runs both callbacks before it returns.
    tw->kill(true);
    EXPECT_TRUE(done);
    EXPECT_TRUE(killed);
    EXPECT_FLOAT_EQ(t.localScale().x, 3.0f);
    frames(5);
    EXPECT_FLOAT_EQ(t.localScale().x, 3.0f);
}

TEST_F(TweenTest, TweenOnADestroyedTargetStopsWithoutCallbacks) {
    eng::Transform& t = object("car");
    bool completed = false, updated = false;
    auto tw = eng::Tweens::move(t, {0, 0, 50}, 1.0f);
    frames(10);
    tw->onComplete([&] { completed = true; });
    eng::destroy(&t.gameObject());
    frames(1);
    // Attached after the frame in which the target goes, so that only updates from then on are
    // counted.
    tw->onUpdate([&] { updated = true; });
    seconds(1.5f);
    EXPECT_FALSE(tw->isActive());
    EXPECT_FALSE(completed);
    EXPECT_FALSE(updated);
}

TEST_F(TweenTest, LinkedValueTweenDiesWithItsObject) {
    eng::GameObject* cam = eng::createObject("camera");
    float fov = 60;
    // The tween knows only a getter and a setter, no object, so the link is what ties it to the
    // camera's life.
    auto tw = eng::Tweens::to([&] { return fov; }, [&](float v) { fov = v; }, 15.0f, 0.3f);
    tw->setEase(eng::Ease::OutSine).setLink(cam);
    frames(5);
    EXPECT_LT(fov, 60.0f);
    float at = fov;
    eng::destroyImmediate(cam);
    // 30 frames are longer than the whole 0.3 s, so a surviving tween would have reached 15.
    frames(30);
    EXPECT_FLOAT_EQ(fov, at);
    EXPECT_FALSE(tw->isActive());
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatObjectsTweens) {
    eng::Transform& a = object("a");
    eng::Transform& b = object("b");
    auto ta = eng::Tweens::move(a, {1, 0, 0}, 1);
    auto tb = eng::Tweens::move(b, {1, 0, 0}, 1);
    // The result is the number of tweens stopped. No frame has run yet, so tweens that have not
    // begun are found too.
    EXPECT_EQ(eng::Tweens::kill(a.gameObject()), 1);
    EXPECT_FALSE(ta->isActive());
    EXPECT_TRUE(tb->isActive());
}

TEST_F(TweenTest, UnscaledTweensIgnoreSlowMotion) {
    float scaled = 0, real = 0;
    eng::Tweens::value(0, 1, 1.0f, [&](float v) { scaled = v; })->setEase(eng::Ease::Linear);
    eng::Tweens::value(0, 1, 1.0f, [&](float v) { real = v; })->setUpdate(true).setEase(eng::Ease::Linear);
    // The scale is changed after both were made and still counts: half a second of real time is
    // 0.25 s for the scaled one.
    eng::Time::setTimeScale(0.5f);
    seconds(0.5f);
    EXPECT_NEAR(real, 0.5f, 0.03f);
    EXPECT_NEAR(scaled, 0.25f, 0.03f);
}

TEST_F(TweenTest, RelativeMoveAddsToTheStart) {
    eng::Transform& t = object();
    t.setPosition({1, 1, 1});
    // The vector becomes an offset: y goes from 1 to 3 and x stays 1. Taken as an absolute target
    // it would give 2 and 0.
    eng::Tweens::move(t, {0, 2, 0}, 0.2f)->setRelative();
    seconds(0.5f);
    EXPECT_NEAR(t.position().y, 3.0f, 1e-4f);
    EXPECT_NEAR(t.position().x, 1.0f, 1e-4f);
}

TEST_F(TweenTest, EulerRotationTakesTheShortWayRound) {
    eng::Transform& t = object();
    // From 350 to 10 is 20 degrees through 0, so half time stands at 0; the long way round would
    // stand at 180.
    t.setLocalEulerAngles({0, 350, 0});
    eng::Tweens::rotateLocal(t, {0, 10, 0}, 1.0f)->setEase(eng::Ease::Linear);
    frames(1);
    seconds(0.5f);
    // Half way through 20 degrees, not through 340.
    EXPECT_NEAR(eng::math::angle(t.localRotation(), eng::math::euler(0, 0, 0)), 0.0f, 1.0f);
    seconds(0.6f);
    EXPECT_NEAR(eng::math::angle(t.localRotation(), eng::math::euler(0, 10, 0)), 0.0f, 0.05f);
}

TEST_F(TweenTest, RecoilKickWithACurve) {
    // Pitch up by 1.7 degrees over 0.4 s, shaped by a content curve that overshoots.
    eng::Transform& cam = object("camera");
    eng::AnimationCurve curve({{0, 0, 0, 0}, {0.5f, 1.2f, 0, 0}, {1, 1, 0, 0}});
    eng::Vec3 e = cam.localEulerAngles();
    eng::Tweens::rotateLocal(cam, {e.x - 1.7f, e.y, e.z}, 0.4f)->setEase(curve);
    frames(1);
    seconds(0.2f);
    // 0.2 s is half of 0.4 s, where the curve holds 1.2, so the pitch passes its target and
    // reaches -2.04. The signed difference is compared because the angle may read back as about
    // 358.
    EXPECT_NEAR(eng::math::deltaAngle(0, cam.localEulerAngles().x), -1.7f * 1.2f, 0.05f);
    seconds(0.3f);
    EXPECT_NEAR(eng::math::deltaAngle(0, cam.localEulerAngles().x), -1.7f, 0.01f);
}

TEST_F(TweenTest, ColourTweenThroughSetter) {
    eng::Color c{1, 1, 1, 0};
    eng::Tweens::to([&] { return c; }, [&](const eng::Color& v) { c = v; }, eng::Color{1, 0, 0, 1}, 0.5f)
        ->setEase(eng::Ease::Linear);
    seconds(1.0f);
    EXPECT_EQ(c, (eng::Color{1, 0, 0, 1}));
}

TEST_F(TweenTest, PauseAndPlay) {
    float v = 0;
    auto tw = eng::Tweens::value(0, 1, 1, [&](float x) { v = x; });
    tw->setEase(eng::Ease::Linear);
    seconds(0.25f);
    tw->pause();
    float held = v;
    // Had the tween gone on, this would have added 0.5 to the value.
    seconds(0.5f);
    EXPECT_FLOAT_EQ(v, held);
    EXPECT_FALSE(tw->isPlaying());
    tw->play();
    seconds(1.0f);
    EXPECT_FLOAT_EQ(v, 1.0f);
}

TEST_F(TweenTest, ResetClearsEveryTween) {
    // Five seconds long and never stepped, so it cannot end by itself before the reset.
    eng::Tweens::value(0, 1, 5, [](float) {});
    eng::World::get().reset();
    EXPECT_EQ(eng::Tweens::activeCount(), 0u);
}

}  // namespace
}  // namespace test
