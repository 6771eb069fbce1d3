// The fade tweens stepped by the world: delay, end value, completion events,
// play styles and time scale.
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/ui/level/TweenAlpha.h"
#include "support/EngineTest.h"

namespace {

// Steps single tweens through simulated time and compares value, state flags and completion count.
// make() returns a configured tween that stands still until the test calls Begin() or
// BeginInstantly(), and each tween it makes reports to the one completions counter. The times are
// chosen to fall clearly before or after a delay or an end, so no check depends on the exact
// frame.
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
        // The time scale is global, so a test that slows time would otherwise slow the ones after
        // it.
        eng::Time::setTimeScale(1);
        EngineTest::TearDown();
    }
    int completions = 0;
};

TEST_F(Tweens, SingleWaitsItsDelayThenReachesTheEndOnce) {
    TweenValue* t = make(TweenBase::playStyles::Single, 0.5f, 0.4f, 0, 1);
    t->Begin();
    // 0.45 s is still inside the 0.5 s delay, so the value has to rest at its start.
    seconds(0.45f);
    EXPECT_EQ(t->value, 0.0f) << "still in the delay";
    // Now 0.65 s have passed, 0.15 s into a run of 0.4 s: somewhere between the ends, with no
    // particular easing assumed.
    seconds(0.2f);
    EXPECT_GT(t->value, 0.0f);
    EXPECT_LT(t->value, 1.0f);
    // At 0.95 s the delay and the run, 0.9 s together, are over.
    seconds(0.3f);
    EXPECT_EQ(t->value, 1.0f);
    EXPECT_FALSE(t->isPlaying);
    EXPECT_TRUE(t->isDone);
    // The extra second would show a completion raised again by a tween that is already done.
    seconds(1.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(Tweens, PingPongOnceGoesThereAndBackWithTwoCompletions) {
    TweenValue* t = make(TweenBase::playStyles::PingPongOnce, 0, 0.3f, 0, 1);
    t->Begin();
    // There and back takes 0.6 s. Running on to 2 s leaves room for a third leg, which must not
    // come; each of the two legs raises one completion.
    seconds(2.0f);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(t->value, 0.0f);
    EXPECT_FALSE(t->isPlaying);
    EXPECT_TRUE(t->isDone);
}

TEST_F(Tweens, BeginInstantlySkipsTheDelay) {
    TweenValue* t = make(TweenBase::playStyles::Single, 1.0f, 0.4f, 0, 1);
    t->BeginInstantly();
    // With its delay of 1 s a plain Begin() would still show 0 here, so a value above 0 proves the
    // delay was skipped.
    seconds(0.1f);
    EXPECT_GT(t->value, 0.0f);
}

TEST_F(Tweens, LoopingRestartsAndStopEndsAtOnce) {
    TweenValue* t = make(TweenBase::playStyles::Looping, 0, 0.25f, 0, 1);
    t->Begin();
    // 0.9 s hold three full passes of 0.25 s, ending at 0.25, 0.5 and 0.75 s, and part of a
    // fourth.
    seconds(0.9f);
    EXPECT_EQ(completions, 3);
    EXPECT_TRUE(t->isPlaying);
    // Stop() does not leave the value where it was: it jumps to the end value and raises a
    // completion of its own, the fourth.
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
    // The second Begin() takes no arguments; the tween has swapped its direction after the first
    // run and goes from 1 back to 0.
    t->Begin();
    seconds(0.5f);
    EXPECT_EQ(t->value, 0.0f);
}

TEST_F(Tweens, PauseFreezesTheRun) {
    TweenValue* t = make(TweenBase::playStyles::Single, 0, 0.4f);
    t->Begin();
    seconds(0.1f);
    t->Pause();
    // The value is taken after the pause, a quarter of the way through the time, and must not move
    // during the second that follows.
    const float held = t->value;
    seconds(1.0f);
    EXPECT_EQ(t->value, held);
    t->Resume();
    // About 0.3 s of the run are left after resuming, so 0.5 s is enough to finish it.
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
        // Time is halved in both passes; only the tween's own flag differs.
        eng::Time::setTimeScale(0.5f);
        TweenValue* t = make(TweenBase::playStyles::Single, 0, 0.4f);
        t->IgnoreTimeScale = c.ignoreTimeScale;
        t->Begin();
        eng::World::get().stepFrames(30);  // 0.5 s of real time, 0.25 s of game time
        // The run lasts 0.4 s. Measured in real time it is over after 0.5 s, measured in game time
        // it has only used 0.25 s of it.
        EXPECT_EQ(t->isDone, c.doneAfterDuration);
    }
}

TEST_F(Tweens, AlphaDrivesTheCanvasGroupOrElseTheImageKeepingItsColour) {
    eng::GameObject* withGroup = eng::createObject("group");
    // This object carries an image as well as a group, so the test also shows that the group is
    // the one chosen when both are there.
    withGroup->addComponent<eng::Image>();
    auto* group = withGroup->addComponent<eng::CanvasGroup>();
    auto* fadeGroup = withGroup->addComponent<TweenAlpha>();
    eng::GameObject* plain = eng::createObject("image");
    auto* image = plain->addComponent<eng::Image>();
    image->color = eng::Color(0.2f, 0.4f, 0.6f, 1);
    auto* fadeImage = plain->addComponent<TweenAlpha>();
    // The arguments are the start and end alpha. Duration and style are left at the component's
    // defaults, which must finish within the second below.
    for (TweenAlpha* f : {fadeGroup, fadeImage}) f->Begin(1.0f, 0.25f);
    seconds(1.0f);
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);
    // Red, green and blue keep their odd starting values; only the alpha has moved from 1 to 0.25.
    EXPECT_EQ(image->color, eng::Color(0.2f, 0.4f, 0.6f, 0.25f));
}

}  // namespace

// ---- the rest of the kit: colours, vectors, transforms and sequences --------------------

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/ui/level/TweenColor.h"
#include "game/ui/level/TweenSequence.h"
#include "game/ui/level/TweenTransforms.h"

namespace {

// Shared helpers for the tweens that drive a component or a transform. add() puts the tween on an
// object and sets style and duration, but leaves the ends to the test's Begin(from, to).
class TweenKit : public test::EngineTest {
protected:
    template <class T> T* add(eng::GameObject* go, TweenBase::playStyles style, float duration) {
        auto* t = go->addComponent<T>();
        t->myTweenType = style;
        t->duration = duration;
        return t;
    }
    // Compares by distance with a small tolerance, since positions and directions that went
    // through a rotation are rarely exact in floating point.
    bool near(const eng::Vec3& a, const eng::Vec3& b) const { return glm::length(a - b) < 1e-3f; }
};

TEST_F(TweenKit, ColourMovesEveryChannelOfEachGraphicOnItsObject) {
    eng::GameObject* go = eng::createObject("label");
    auto* image = go->addComponent<eng::Image>();
    auto* text = go->addComponent<eng::Text>();
    auto* fade = add<TweenColor>(go, TweenBase::playStyles::Single, 0.4f);
    fade->Begin(eng::Color(1, 0, 0, 1), eng::Color(0, 0, 1, 0.5f));
    seconds(0.2f);
    // Halfway through the run red has to be on its way from 1 to 0. The bounds are wide so that
    // they hold for an eased curve as well as a straight one.
    EXPECT_GT(image->color.r, 0.1f);
    EXPECT_LT(image->color.r, 0.9f);
    EXPECT_EQ(text->color, image->color) << "both graphics follow the same value";
    seconds(0.4f);
    EXPECT_EQ(image->color, eng::Color(0, 0, 1, 0.5f));
    EXPECT_EQ(text->color, eng::Color(0, 0, 1, 0.5f));
    EXPECT_TRUE(fade->isDone);
}

TEST_F(TweenKit, ColourFallsBackToTheRendererOfAnObjectWithoutGraphics) {
    eng::GameObject* go = eng::createObject("sign");
    auto* renderer = go->addComponent<eng::MeshRenderer>();
    // The object has neither image nor text, so the renderer is the only target left, and it needs
    // a material to carry the colour.
    renderer->sharedMaterial = std::make_shared<eng::Material>();
    auto* tint = add<TweenColor>(go, TweenBase::playStyles::Single, 0.2f);
    tint->Begin(eng::Color(1, 1, 1, 1), eng::Color(0.2f, 0.3f, 0.4f, 1));
    seconds(0.5f);
    EXPECT_EQ(renderer->material().color, eng::Color(0.2f, 0.3f, 0.4f, 1));
}

TEST_F(TweenKit, SwitchingMidRunTurnsBackFromWhereTheValueStood) {
    eng::GameObject* go = eng::createObject("badge");
    go->addComponent<eng::Image>();
    auto* fade = add<TweenColor>(go, TweenBase::playStyles::SingleAndSwitch, 1.0f);
    fade->Begin(eng::Color(0, 0, 0, 0), eng::Color(1, 1, 1, 1));
    seconds(0.25f);
    // Taken a quarter of the way in time, so a restart from either end would be a visible jump
    // from this value.
    const float before = fade->value.a;
    fade->Begin();
    frames(1);
    // The tolerance leaves room for the movement of the one frame that has passed since the turn.
    EXPECT_NEAR(fade->value.a, before, 0.05f) << "no jump when the run turns";
    seconds(0.1f);
    EXPECT_LT(fade->value.a, before) << "and it now runs back";
    // The way back is at most as long as the part already run, so one more second is enough to
    // reach the start value 0.
    seconds(1.0f);
    EXPECT_EQ(fade->value.a, 0.0f);
}

TEST_F(TweenKit, TransformsMoveTheChosenPropertyOnly) {
    using Kind = TweenTransforms::transformTypes;
    struct Case {
        Kind kind;
        eng::Vec3 end;
    };
    // The parent stands away from the origin so that world and local positions differ: the target
    // (1, 2, 3) ends there in the world for Position, but at (11, 2, 3) for LocalPosition.
    const eng::Vec3 parentAt(10, 0, 0);
    for (const Case& c : {Case{Kind::Position, {1, 2, 3}}, Case{Kind::LocalPosition, {1, 2, 3}},
                          Case{Kind::Scale, {2, 2, 2}}, Case{Kind::Rotation, {0, 90, 0}},
                          Case{Kind::LocalRotation, {0, 90, 0}}}) {
        SCOPED_TRACE(int(c.kind));
        eng::GameObject* parent = eng::createObject("parent");
        parent->transform().setPosition(parentAt);
        // The parent is not turned, so world and local rotation come to the same result and can
        // share one check below.
        parent->transform().setRotation(eng::math::euler(0, 0, 0));
        eng::GameObject* go = eng::createObject("moved", &parent->transform());
        go->transform().setLocalPosition({0, 0, 0});
        auto* tw = add<TweenTransforms>(go, TweenBase::playStyles::Single, 0.3f);
        tw->transformType = c.kind;
        // Scale runs from its natural size of 1, the other properties from zero.
        tw->Begin(c.kind == Kind::Scale ? eng::Vec3(1) : eng::Vec3(0), c.end);
        seconds(0.5f);
        const eng::Transform& t = go->transform();
        switch (c.kind) {
            case Kind::Position: EXPECT_TRUE(near(t.position(), c.end)); break;
            case Kind::LocalPosition: EXPECT_TRUE(near(t.position(), parentAt + c.end)); break;
            case Kind::Scale:
                EXPECT_TRUE(near(t.localScale(), c.end));
                EXPECT_TRUE(near(t.position(), parentAt)) << "scale leaves the position alone";
                break;
            case Kind::Rotation:
            case Kind::LocalRotation:
                EXPECT_TRUE(near(t.forward(), {1, 0, 0})) << "90 degrees of yaw face +X";
                EXPECT_TRUE(near(t.position(), parentAt));
                break;
        }
        eng::World::get().destroyImmediate(parent);
    }
}

// Builds sequences out of prepared tweens. step() makes a tween that is set up but stopped, and
// sequence() lists such tweens in running order and counts only the sequence's own completions,
// not those of its steps.
class TweenSequences : public TweenKit {
protected:
    TweenValue* step(const char* name, float duration) {
        auto* t = add<TweenValue>(eng::createObject(name), TweenBase::playStyles::Single, duration);
        // Begin(0, 1) is called for its effect on the ends and the value. The running flag is
        // cleared right after it, so the step moves only once a sequence starts it.
        t->Begin(0, 1);
        t->isPlaying = false;  // set up, not running
        return t;
    }
    TweenSequence* sequence(std::initializer_list<TweenBase*> steps, TweenBase::playStyles style) {
        auto* s = eng::createObject("sequence")->addComponent<TweenSequence>();
        s->myTweenType = style;
        // Null entries are passed on as they are, which lets a test build a sequence with an empty
        // step.
        for (TweenBase* t : steps) s->steps.emplace_back(t);
        s->TweenCompleted.add(this, [this] { ++completions; });
        return s;
    }
    int completions = 0;
};

TEST_F(TweenSequences, StepsRunOneAfterAnotherAndTheSequenceCompletesOnce) {
    TweenValue* first = step("first", 0.3f);
    TweenValue* second = step("second", 0.3f);
    TweenSequence* s = sequence({first, second}, TweenBase::playStyles::Single);
    s->Begin();
    seconds(0.2f);
    EXPECT_TRUE(first->isPlaying);
    EXPECT_FALSE(second->isPlaying) << "the second waits for the first";
    EXPECT_EQ(second->value, 0.0f);
    // At 0.45 s the first step, 0.3 s long, is over and the second is halfway through. The end of
    // a step must not count as the end of the sequence.
    seconds(0.25f);
    EXPECT_EQ(first->value, 1.0f);
    EXPECT_TRUE(second->isPlaying);
    EXPECT_EQ(completions, 0);
    seconds(0.5f);
    EXPECT_EQ(second->value, 1.0f);
    EXPECT_FALSE(s->isPlaying);
    EXPECT_TRUE(s->isDone);
    seconds(1.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenSequences, DelayComesBeforeTheFirstStep) {
    TweenValue* only = step("only", 0.2f);
    TweenSequence* s = sequence({only}, TweenBase::playStyles::Single);
    s->delay = 0.5f;
    s->Begin();
    seconds(0.4f);
    EXPECT_FALSE(only->isPlaying);
    // 0.6 s in total is 0.1 s past the delay, halfway through the only step.
    seconds(0.2f);
    EXPECT_TRUE(only->isPlaying);
}

TEST_F(TweenSequences, GoneAndEmptyStepsAreSkipped) {
    TweenValue* gone = step("gone", 0.2f);
    TweenValue* last = step("last", 0.2f);
    TweenSequence* s = sequence({gone, nullptr, last}, TweenBase::playStyles::Single);
    // The step is destroyed after it was listed, so the sequence holds a reference to something
    // gone, beside the entry that was null from the start.
    eng::World::get().destroyImmediate(&gone->gameObject());
    s->Begin();
    // The skipped steps must take no time: if the first still used up its 0.2 s, the last would
    // not be running yet.
    seconds(0.1f);
    EXPECT_TRUE(last->isPlaying);
    seconds(0.3f);
    EXPECT_TRUE(s->isDone);

    TweenSequence* empty = sequence({}, TweenBase::playStyles::Single);
    empty->Begin();
    frames(2);
    EXPECT_TRUE(empty->isDone);
    // Both sequences report to the same counter, one completion each; the empty one completes too
    // instead of hanging.
    EXPECT_EQ(completions, 2);
}

TEST_F(TweenSequences, LoopingStartsOverAndALoopingStepHoldsItUntilStopped) {
    TweenValue* a = step("a", 0.2f);
    TweenValue* b = step("b", 0.2f);
    TweenSequence* loop = sequence({a, b}, TweenBase::playStyles::Looping);
    loop->Begin();
    // One pass lasts 0.4 s, so at 0.5 s the sequence has completed once and is 0.1 s into its
    // first step again.
    seconds(0.5f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(a->isPlaying) << "the second pass began with the first step";
    EXPECT_TRUE(loop->isPlaying);

    TweenValue* forever = step("forever", 0.1f);
    // A looping tween never finishes by itself, so the step after it has to wait, here through
    // about five of its passes.
    forever->myTweenType = TweenBase::playStyles::Looping;
    TweenValue* after = step("after", 0.1f);
    TweenSequence* held = sequence({forever, after}, TweenBase::playStyles::Single);
    held->Begin();
    seconds(0.5f);
    EXPECT_FALSE(after->isPlaying);
    // Stopping the step ends it, and the sequence moves on within the next frames. The first
    // sequence is still looping and adding to completions, so the counter is no longer checked
    // here.
    forever->Stop();
    frames(2);
    EXPECT_TRUE(after->isPlaying);
}

}  // namespace
