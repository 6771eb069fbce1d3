// Sequences: each wait, nesting, and the ways a sequence stops.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "support/EngineTest.h"

using namespace eng;

namespace {

// Every coroutine here writes to log as it passes a wait, mostly with the frame number, so a test
// can check both the order of the steps and the frame each one ran on.
class Runner : public Component {
public:
    std::vector<std::string> log;
    bool flag = false;
    Task waitScaled(float s) {
        log.push_back("begin@" + std::to_string(Time::frameCount()));
        co_await WaitSeconds(s);
        log.push_back("end@" + std::to_string(Time::frameCount()));
    }
    Task waitReal(float s) {
        co_await WaitRealSeconds(s);
        log.push_back("real@" + std::to_string(Time::frameCount()));
    }
    Task waitFrames(int n) {
        co_await WaitFrames(n);
        log.push_back("frames@" + std::to_string(Time::frameCount()));
    }
    Task nextFrame() {
        co_await NextFrame();
        log.push_back("next@" + std::to_string(Time::frameCount()));
    }
    Task fixedStep() {
        co_await WaitFixedStep();
        log.push_back(std::string("fixed inStep=") + (Time::inFixedStep() ? "1" : "0"));
    }
    Task condition() {
        // The lambda captures this, not a copy of flag, so a change made by the test after the
        // wait has begun is seen at a later check.
        co_await WaitUntil([this] { return flag; });
        log.push_back("cond@" + std::to_string(Time::frameCount()));
    }
    Task child() {
        log.push_back("child-begin");
        co_await WaitFrames(2);
        log.push_back("child-end");
    }
    // The child's entries fall between the parent's two, and the frame number on the last entry
    // shows whether handing control back to the parent costs an extra frame.
    Task parent() {
        log.push_back("parent-begin");
        co_await child();
        log.push_back("parent-end@" + std::to_string(Time::frameCount()));
    }
    // The loop has no exit, so only a stop from outside ends it. Each resumption adds one "tick",
    // which makes the size of log a count of the steps taken.
    Task forever() {
        for (int i = 0;; ++i) {
            log.push_back("tick");
            co_await NextFrame();
        }
    }
};

class Sequences : public test::EngineTest {
protected:
    Runner* runner() { return createObject("runner")->addComponent<Runner>(); }
};

// The expected numbers rest on frames of 1/60 second. At half speed each frame adds 1/120 of a
// scaled second, so a wait of 1 begun on frame 1 ends on frame 1 + 120 = 121.
TEST_F(Sequences, ScaledSecondsFollowTheTimeScale) {
    Runner* r = runner();
    frames(1);  // frame 1
    Time::setTimeScale(0.5f);
    r->startSequence(r->waitScaled(1.0f));
    EXPECT_EQ(r->log, (std::vector<std::string>{"begin@1"})) << "a sequence runs at once up to its first wait";
    // One frame short of the end: 119 / 120 of a scaled second has passed, so the log still holds
    // only the begin entry.
    frames(119);
    EXPECT_EQ(r->log.size(), 1u) << "1 scaled second at half speed is 120 frames";
    frames(1);
    ASSERT_EQ(r->log.size(), 2u);
    EXPECT_EQ(r->log[1], "end@121");
}

TEST_F(Sequences, RealSecondsIgnoreTheTimeScale) {
    Runner* r = runner();
    // A scale of 0 freezes scaled time altogether, so only the real clock can end this wait: 0.5
    // seconds at 60 frames a second is 30 frames.
    Time::setTimeScale(0.0f);
    r->startSequence(r->waitReal(0.5f));
    frames(29);
    EXPECT_TRUE(r->log.empty());
    frames(1);
    EXPECT_EQ(r->log, (std::vector<std::string>{"real@30"}));
}

TEST_F(Sequences, FramesAndNextFrame) {
    Runner* r = runner();
    frames(1);
    r->startSequence(r->waitFrames(3));
    r->startSequence(r->nextFrame());
    frames(3);
    // Both start on frame 1, so they end on 1 + 1 = 2 and 1 + 3 = 4. The log follows the order in
    // which waits end, not the order in which the sequences were started.
    EXPECT_EQ(r->log, (std::vector<std::string>{"next@2", "frames@4"}));
}

TEST_F(Sequences, FixedStepResumesInsideAPhysicsStep) {
    Runner* r = runner();
    r->startSequence(r->fixedStep());
    frames(2);
    // The entry is written by the resumed coroutine itself, so a 1 means that it was resumed while
    // the physics step was running and not in the frame's ordinary update.
    EXPECT_EQ(r->log, (std::vector<std::string>{"fixed inStep=1"}));
}

TEST_F(Sequences, ConditionIsCheckedEachFrame) {
    Runner* r = runner();
    r->startSequence(r->condition());
    frames(5);
    EXPECT_TRUE(r->log.empty());
    // The flag changes between frames 5 and 6, and the check made during frame 6 is the first that
    // can see it, hence cond@6.
    r->flag = true;
    frames(1);
    EXPECT_EQ(r->log, (std::vector<std::string>{"cond@6"}));
}

TEST_F(Sequences, AwaitingAnotherSequenceRunsItToItsEnd) {
    Runner* r = runner();
    frames(1);
    r->startSequence(r->parent());
    // Starting the parent also runs the child up to its first wait within the same call, before
    // any frame passes.
    EXPECT_EQ(r->log, (std::vector<std::string>{"parent-begin", "child-begin"}));
    frames(2);
    // The child starts on frame 1 and waits 2 frames, and the parent goes on in the same frame in
    // which the child ends: 1 + 2 = 3.
    EXPECT_EQ(r->log, (std::vector<std::string>{"parent-begin", "child-begin", "child-end", "parent-end@3"}));
}

enum class StopBy { Destroy, Deactivate, StopAll, StopOne };

class SequenceStops : public test::EngineTest, public ::testing::WithParamInterface<StopBy> {};

// One body serves all four ways of stopping. The final checks are shared: the log must not grow
// and the scheduler must hold no sequence.
TEST_P(SequenceStops, NoMoreStepsAfterwards) {
    GameObject* go = createObject("runner");
    Runner* r = go->addComponent<Runner>();
    SequenceId id = r->startSequence(r->forever());
    frames(2);
    // Three ticks by now: one written at once by startSequence and one for each of the two frames.
    size_t before = r->log.size();
    // The size is read through this pointer because after Destroy the component, and the log
    // inside it, may no longer be touched. That case points it at a copy taken beforehand, and the
    // scheduler's count then shows that the sequence is gone.
    std::vector<std::string>* log = &r->log;
    std::vector<std::string> kept;
    switch (GetParam()) {
        case StopBy::Destroy:
            kept = r->log;
            log = &kept;
            destroyImmediate(go);
            break;
        case StopBy::Deactivate: go->setActive(false); break;
        case StopBy::StopAll: r->stopAllSequences(); break;
        case StopBy::StopOne: r->stopSequence(id); break;
    }
    frames(3);
    EXPECT_EQ(log->size(), before);
    EXPECT_EQ(World::get().scheduler().count(), 0u);
    // Deactivating ends a sequence for good instead of pausing it, so switching the object on
    // again must add no tick.
    if (GetParam() == StopBy::Deactivate) {
        go->setActive(true);
        frames(2);
        EXPECT_EQ(r->log.size(), before) << "reactivation does not revive a stopped sequence";
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, SequenceStops,
                         ::testing::Values(StopBy::Destroy, StopBy::Deactivate, StopBy::StopAll, StopBy::StopOne));

TEST_F(Sequences, StartingOnAnInactiveObjectIsRefused) {
    GameObject* go = createObject("off");
    Runner* r = go->addComponent<Runner>();
    go->setActive(false);
    // An id of 0 stands for no sequence. The empty log checked below also shows that neither
    // creating the Task nor the refused start runs any of the body, not even the part before the
    // first wait.
    EXPECT_EQ(r->startSequence(r->forever()), 0u);
    EXPECT_TRUE(Debug::contains("inactive"));
    EXPECT_TRUE(r->log.empty());
}

class SelfStopper : public Component {
public:
    int steps = 0;
    Task run() {
        for (;;) {
            ++steps;
            // The third step comes on the second frame, as the first ran inside startSequence. The
            // object goes while its own coroutine is running, and the body still goes on to the
            // co_await, so the coroutine's frame has to last until then. It must not be resumed
            // after that, because the loop would touch steps in a destroyed component.
            if (steps == 3) destroyImmediate(&gameObject());
            co_await NextFrame();
        }
    }
};

TEST_F(Sequences, ASequenceMayDestroyItsOwnObject) {
    auto* s = createObject("self")->addComponent<SelfStopper>();
    // The raw pointer s dangles once the object is destroyed, while the Ref turns false and can
    // still be tested.
    Ref<SelfStopper> ref = s;
    s->startSequence(s->run());
    frames(5);
    EXPECT_FALSE(ref);
    EXPECT_EQ(World::get().scheduler().count(), 0u);
}

}  // namespace

namespace {

// Sequences whose frames differ in size, each keeping its own locals across waits.
class Keeper : public Component {
public:
    std::vector<std::string> log;
    template <int N> Task hold(int tag, int frames) {
        // The array is used on both sides of the wait, so it lives in the coroutine's frame, and N
        // thereby sets the size of that frame.
        int values[N];
        // Each slot gets a value that tells its owner: tag 12 writes 12000, 12001 and so on. With
        // N at most 600 the ranges of two tags cannot overlap, so a write by another sequence
        // shows up in the check after the wait.
        for (int i = 0; i < N; ++i) values[i] = tag * 1000 + i;
        co_await WaitFrames(frames);
        bool intact = true;
        for (int i = 0; i < N; ++i) intact = intact && values[i] == tag * 1000 + i;
        log.push_back(std::to_string(tag) + (intact ? " intact" : " overwritten"));
    }
    Task holdOn(std::shared_ptr<int> kept) {
        // The condition is never true, so only a stop ends this wait. Both the parameter and the
        // lambda's copy own the integer, so it is freed only when the coroutine's frame and the
        // wait have both let go.
        auto released = WaitUntil([kept] { return false; });
        co_await released;
    }
};

}  // namespace

// Ended sequences' frames and states serve the next ones: sizes are not mixed
// up, a new sequence never resumes at an old wait, and a stopped sequence lets
// go of what its wait held at once, as before.
TEST_F(Sequences, FramesAndStatesOfEndedSequencesServeTheNextOnes) {
    auto* k = createObject("keeper")->addComponent<Keeper>();
    for (int round = 0; round < 3; ++round) {
        k->log.clear();
        // Tags differ from round to round (1 to 5, then 11 to 15, then 21 to 25), so values left
        // in reused memory by an earlier round cannot pass as intact.
        const int base = round * 10;
        k->startSequence(k->hold<2>(base + 1, 3));
        k->startSequence(k->hold<300>(base + 2, 1));
        k->startSequence(k->hold<40>(base + 3, 2));
        k->startSequence(k->hold<2>(base + 4, 1));
        k->startSequence(k->hold<600>(base + 5, 2));  // past the sizes kept
        // One frame more than the longest wait of 3, so all five sequences have ended before the
        // next round starts.
        frames(4);
        auto says = [](int tag) { return std::to_string(tag) + " intact"; };
        // Shorter waits end first and equal waits end in the order they were started. In round 1
        // that gives 12 and 14 after one frame, 13 and 15 after two, and 11 after three.
        EXPECT_EQ(k->log, (std::vector<std::string>{says(base + 2), says(base + 4), says(base + 3), says(base + 5),
                                                    says(base + 1)}))
            << "round " << round;
    }
    auto held = std::make_shared<int>(1);
    std::weak_ptr<int> watch = held;
    // The pointer is moved in, so from here on the sequence is the only owner and the weak pointer
    // tells whether it still holds on.
    const SequenceId id = k->startSequence(k->holdOn(std::move(held)));
    frames(2);
    EXPECT_FALSE(watch.expired());
    World::get().scheduler().stop(id);
    // No frame runs between the stop and this check, so the release has to happen inside stop
    // itself.
    EXPECT_TRUE(watch.expired()) << "the stopped sequence's wait let go of what it held";
    k->log.clear();
    k->startSequence(k->hold<8>(7, 1));
    frames(2);
    EXPECT_EQ(k->log, (std::vector<std::string>{"7 intact"}));
}
