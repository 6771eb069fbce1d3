// Sequences: each wait, nesting, and the ways a sequence stops.
#include "engine/core/Time.h"
#include "support/EngineTest.h"

using namespace eng;

namespace {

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
        co_await WaitUntil([this] { return flag; });
        log.push_back("cond@" + std::to_string(Time::frameCount()));
    }
    Task child() {
        log.push_back("child-begin");
        co_await WaitFrames(2);
        log.push_back("child-end");
    }
    Task parent() {
        log.push_back("parent-begin");
        co_await child();
        log.push_back("parent-end@" + std::to_string(Time::frameCount()));
    }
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

TEST_F(Sequences, ScaledSecondsFollowTheTimeScale) {
    Runner* r = runner();
    frames(1);  // frame 1
    Time::setTimeScale(0.5f);
    r->startSequence(r->waitScaled(1.0f));
    EXPECT_EQ(r->log, (std::vector<std::string>{"begin@1"})) << "a sequence runs at once up to its first wait";
    frames(119);
    EXPECT_EQ(r->log.size(), 1u) << "1 scaled second at half speed is 120 frames";
    frames(1);
    ASSERT_EQ(r->log.size(), 2u);
    EXPECT_EQ(r->log[1], "end@121");
}

TEST_F(Sequences, RealSecondsIgnoreTheTimeScale) {
    Runner* r = runner();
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
    EXPECT_EQ(r->log, (std::vector<std::string>{"next@2", "frames@4"}));
}

TEST_F(Sequences, FixedStepResumesInsideAPhysicsStep) {
    Runner* r = runner();
    r->startSequence(r->fixedStep());
    frames(2);
    EXPECT_EQ(r->log, (std::vector<std::string>{"fixed inStep=1"}));
}

TEST_F(Sequences, ConditionIsCheckedEachFrame) {
    Runner* r = runner();
    r->startSequence(r->condition());
    frames(5);
    EXPECT_TRUE(r->log.empty());
    r->flag = true;
    frames(1);
    EXPECT_EQ(r->log, (std::vector<std::string>{"cond@6"}));
}

TEST_F(Sequences, AwaitingAnotherSequenceRunsItToItsEnd) {
    Runner* r = runner();
    frames(1);
    r->startSequence(r->parent());
    EXPECT_EQ(r->log, (std::vector<std::string>{"parent-begin", "child-begin"}));
    frames(2);
    EXPECT_EQ(r->log, (std::vector<std::string>{"parent-begin", "child-begin", "child-end", "parent-end@3"}));
}

enum class StopBy { Destroy, Deactivate, StopAll, StopOne };

class SequenceStops : public test::EngineTest, public ::testing::WithParamInterface<StopBy> {};

TEST_P(SequenceStops, NoMoreStepsAfterwards) {
    GameObject* go = createObject("runner");
    Runner* r = go->addComponent<Runner>();
    SequenceId id = r->startSequence(r->forever());
    frames(2);
    size_t before = r->log.size();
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
            if (steps == 3) destroyImmediate(&gameObject());
            co_await NextFrame();
        }
    }
};

TEST_F(Sequences, ASequenceMayDestroyItsOwnObject) {
    auto* s = createObject("self")->addComponent<SelfStopper>();
    Ref<SelfStopper> ref = s;
    s->startSequence(s->run());
    frames(5);
    EXPECT_FALSE(ref);
    EXPECT_EQ(World::get().scheduler().count(), 0u);
}

}  // namespace
