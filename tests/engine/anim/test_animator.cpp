// Animator graphs stepped by the real world: events, transitions, behaviours.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateBehaviourRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "support/EngineTest.h"

namespace test {

// Records every animation event it receives, with its argument.
class EventLog : public eng::Component {
public:
    // Kept in call order, so the tests can compare order and repeats as well as content.
    std::vector<std::string> got;
    // Makes `hit` destroy its own object while the animator is still delivering the event.
    bool destroyOnHit = false;
    void step() { got.push_back("step"); }
    void shotEnd(bool reload) { got.push_back(std::string("shotEnd ") + (reload ? "true" : "false")); }
    void hit(int n) {
        got.push_back("hit " + std::to_string(n));
        if (destroyOnHit) eng::destroyImmediate(&gameObject());
    }
    // `std::to_string` writes six decimals, so 0.5 gives "0.500000", cut to "0.50".
    void scale(float f) { got.push_back("scale " + std::to_string(f).substr(0, 4)); }
    void say(std::string s) { got.push_back("say " + s); }
};
// Clip events name their function as text; these registrations are what connects that text to the
// methods.
ENG_COMPONENT(EventLog) {
    t.method("step", &EventLog::step);
    t.method("shotEnd", &EventLog::shotEnd);
    t.method("hit", &EventLog::hit);
    t.method("scale", &EventLog::scale);
    t.method("say", &EventLog::say);
}

// One list shared by every behaviour and animator in the process, so `SetUp` has to empty it
// before each test.
std::vector<std::string>& behaviourLog() {
    static std::vector<std::string> log;
    return log;
}

// Entries carry the layer number, as in "enter idle 0", while exits carry the name alone, as in
// "exit idle". Updates are counted but not written to the log.
class RecordingBehaviour : public eng::StateMachineBehaviour {
public:
    int updates = 0;
    void onStateEnter(eng::Animator&, const eng::AnimatorStateInfo& s, int layer) override {
        behaviourLog().push_back("enter " + s.name + " " + std::to_string(layer));
    }
    void onStateUpdate(eng::Animator&, const eng::AnimatorStateInfo&, int) override { ++updates; }
    void onStateExit(eng::Animator&, const eng::AnimatorStateInfo& s, int) override {
        behaviourLog().push_back("exit " + s.name);
    }
};
ENG_STATE_BEHAVIOUR(RecordingBehaviour);

// Like the game's relax-state behaviours: picks the state to show on entry.
class PlaysWalk : public eng::StateMachineBehaviour {
public:
    // Logs the state name right after `play` to show that it is still the old one: a `play` made
    // during entry does not take effect inside the call.
    void onStateEnter(eng::Animator& a, const eng::AnimatorStateInfo&, int) override {
        behaviourLog().push_back("picks walk");
        a.play("walk");
        behaviourLog().push_back("after play: " + a.currentStateName());
    }
};
ENG_STATE_BEHAVIOUR(PlaysWalk);

namespace {

// The graph most tests use. `idle` loops each second with "step" at 0.25 s and "hit 7" at 0.5 s;
// `shoot` lasts 0.5 s, fires "shotEnd false" at its very end and leaves by exit time. Only the way
// to `aim` has a blend, of 0.5 s. `fear` can be reached from any state but not from itself.
const char* kBanditGraph = R"({
  "parameters": [
    {"name": "shot", "type": "Trigger"},
    {"name": "fear", "type": "Trigger"},
    {"name": "aiming", "type": "Bool"},
    {"name": "shelterLogic", "type": "Int"},
    {"name": "idleSpeed", "type": "Float", "default": 1}
  ],
  "layers": [{
    "name": "Base", "defaultState": "idle",
    "states": [
      {"name": "idle", "speedParameter": "idleSpeed", "behaviours": ["RecordingBehaviour"],
       "clip": {"name": "idle_rifle", "length": 1, "loop": true,
                "events": [{"time": 0.25, "function": "step"}, {"time": 0.5, "function": "hit", "arg": 7}]},
       "transitions": [{"to": "shoot", "conditions": [{"parameter": "shot", "mode": "If"}]},
                       {"to": "cover", "conditions": [{"parameter": "shelterLogic", "mode": "Equals", "threshold": 2}]},
                       {"to": "aim", "conditions": [{"parameter": "aiming", "mode": "If"}], "duration": 0.5}]},
      {"name": "shoot", "behaviours": ["RecordingBehaviour"],
       "clip": {"name": "rifle_shoot", "length": 0.5, "loop": false,
                "events": [{"time": 0.5, "function": "shotEnd", "arg": false}]},
       "transitions": [{"to": "idle", "hasExitTime": true, "exitTime": 1}]},
      {"name": "cover", "clip": {"name": "cover_idle", "length": 2, "loop": true}},
      {"name": "aim", "clip": {"name": "aim_rifle", "length": 1, "loop": true}},
      {"name": "fear", "clip": {"name": "fear_run", "length": 1, "loop": true}}
    ],
    "anyState": [{"to": "fear", "conditions": [{"parameter": "fear", "mode": "If"}], "canTransitionToSelf": false}]
  }]
})";

class AnimatorTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        behaviourLog().clear();
    }
    std::shared_ptr<eng::AnimatorController> graph(const char* json = kBanditGraph) {
        return eng::AnimatorController::fromJson(eng::Json::parse(json), "test graph");
    }
    // Builds an object with the log next to the animator, so that events find their handlers. Each
    // call points `log_` at the newest object, and an earlier object's log is then no longer at
    // hand.
    eng::Animator* makeAnimated(const std::string& name = "bandit", const char* json = kBanditGraph) {
        eng::GameObject* go = eng::createObject(name);
        log_ = go->addComponent<EventLog>();
        auto* a = go->addComponent<eng::Animator>();
        a->setController(graph(json));
        return a;
    }
    // Not owned: it dangles once its object is destroyed.
    EventLog* log_ = nullptr;
};

TEST_F(AnimatorTest, ClipEventsFireAtTheirTimesOncePerLoopPass) {
    eng::Animator* a = makeAnimated();
    // Past "step" at 0.25 s, short of "hit" at 0.5 s.
    seconds(0.3f);
    EXPECT_EQ(log_->got, (std::vector<std::string>{"step"}));
    seconds(1.0f);  // 1.3 s: second pass's step, first pass's hit
    EXPECT_EQ(log_->got, (std::vector<std::string>{"step", "hit 7", "step"}));
    // One long step past several loops still delivers every pass, in order.
    log_->got.clear();
    // From 1.3 s to 3.3 s the step crosses 1.5, 2.25, 2.5 and 3.25 s, which gives hit, step, hit,
    // step.
    a->step(2.0f);
    EXPECT_EQ(log_->got, (std::vector<std::string>{"hit 7", "step", "hit 7", "step"}));
    EXPECT_EQ(a->currentClipName(), "idle_rifle");
}

TEST_F(AnimatorTest, TriggerSwitchesStateAndIsConsumed) {
    eng::Animator* a = makeAnimated();
    frames(1);
    // The trigger is only stored here; the following frame takes the transition and uses it up.
    a->setTrigger("shot");
    frames(1);
    EXPECT_EQ(a->currentStateName(), "shoot");
    EXPECT_EQ(a->currentClipName(), "rifle_shoot");
    // The exit time brings it back; the used trigger does not fire it again.
    seconds(0.55f);
    EXPECT_EQ(a->currentStateName(), "idle");
    EXPECT_EQ(std::count(log_->got.begin(), log_->got.end(), "shotEnd false"), 1);
    // A trigger still set would send `idle` back to `shoot` within these frames.
    frames(3);
    EXPECT_EQ(a->currentStateName(), "idle");
}

// Stepped by hand for exact times: 0.4 s of the 0.5 s clip is 0.8, and the next 0.2 s overshoots
// its end by 0.1 s. The event at the clip's last instant must still fire although the same step
// leaves the state.
TEST_F(AnimatorTest, ExitTimeHandsTheRemainderToTheNextState) {
    eng::Animator* a = makeAnimated();
    a->play("shoot");
    a->step(0.4f);
    EXPECT_EQ(a->currentStateName(), "shoot");
    EXPECT_NEAR(a->normalizedTime(), 0.8f, 1e-4f);
    a->step(0.2f);  // exit at 0.5 s, 0.1 s into idle
    EXPECT_EQ(a->currentStateName(), "idle");
    EXPECT_NEAR(a->normalizedTime(), 0.1f, 1e-4f);
    EXPECT_EQ(log_->got, (std::vector<std::string>{"shotEnd false"}));
}

TEST_F(AnimatorTest, AnyStateTransitionFromEveryStateButNotIntoItself) {
    eng::Animator* a = makeAnimated();
    a->play("cover");
    a->setTrigger("fear");
    frames(1);
    EXPECT_EQ(a->currentStateName(), "fear");
    // Half the clip is played first, so a restart would show as a time near zero and fail the
    // check below.
    a->step(0.5f);
    a->setTrigger("fear");
    frames(1);
    // Not restarted: the time keeps running in the same state.
    EXPECT_EQ(a->currentStateName(), "fear");
    EXPECT_GT(a->normalizedTime(), 0.5f);
}

// At 0.2 s no event is due yet, so the log must stay empty through two frozen seconds. The trigger
// set while frozen is kept and takes effect on the first frame after the speed returns.
TEST_F(AnimatorTest, SpeedZeroFreezesTimeEventsAndTransitions) {
    eng::Animator* a = makeAnimated();
    seconds(0.2f);
    float before = a->normalizedTime();
    a->speed = 0;
    a->setTrigger("shot");
    seconds(2.0f);
    EXPECT_EQ(a->currentStateName(), "idle");
    EXPECT_FLOAT_EQ(a->normalizedTime(), before);
    EXPECT_TRUE(log_->got.empty());
    EXPECT_EQ(a->currentClipName(), "idle_rifle");
    a->speed = 1;
    frames(1);
    EXPECT_EQ(a->currentStateName(), "shoot");
}

TEST_F(AnimatorTest, StateSpeedParameterScalesTime) {
    eng::Animator* a = makeAnimated();
    a->setFloat("idleSpeed", 0.5f);
    // One second at speed 0.5 covers half of the one second clip.
    a->step(1.0f);
    EXPECT_NEAR(a->normalizedTime(), 0.5f, 1e-4f);
}

// `name` becomes the test's suffix, and `expected` is the state after one frame.
struct ConditionCase {
    const char* name;
    int shelter;
    const char* expected;
};

class AnimatorConditions : public AnimatorTest, public ::testing::WithParamInterface<ConditionCase> {};

// The graph asks for exactly 2. The value 3 would pass a "greater" test and -2 a test of size
// alone, so both have to stay in `idle`.
TEST_P(AnimatorConditions, IntegerEqualsMovesOnlyOnItsValue) {
    eng::Animator* a = makeAnimated();
    a->setInteger("shelterLogic", GetParam().shelter);
    frames(1);
    EXPECT_EQ(a->currentStateName(), GetParam().expected);
}

// GoogleTest allows only letters, digits and underscores in these names, so the negative value is
// spelled out as "minusTwo".
INSTANTIATE_TEST_SUITE_P(Values, AnimatorConditions,
                         ::testing::Values(ConditionCase{"zero", 0, "idle"}, ConditionCase{"two", 2, "cover"},
                                           ConditionCase{"minusTwo", -2, "idle"}, ConditionCase{"three", 3, "idle"}),
                         [](const auto& info) { return std::string(info.param.name); });

// One start state with three ways out, tried with values on and around the thresholds. None of the
// states has a clip, so the conditions alone decide.
TEST_F(AnimatorTest, NumericConditionModes) {
    const char* json = R"({
      "parameters": [{"name": "f", "type": "Float"}, {"name": "i", "type": "Int"}, {"name": "b", "type": "Bool"}],
      "layers": [{"states": [
        {"name": "start", "transitions": [
          {"to": "big", "conditions": [{"parameter": "f", "mode": "Greater", "threshold": 1.5}]},
          {"to": "small", "conditions": [{"parameter": "f", "mode": "Less", "threshold": -1}]},
          {"to": "notThree", "conditions": [{"parameter": "i", "mode": "NotEqual", "threshold": 3},
                                            {"parameter": "b", "mode": "IfNot"}]}]},
        {"name": "big"}, {"name": "small"}, {"name": "notThree"}]}]})";
    struct Case {
        float f;
        int i;
        bool b;
        const char* expected;
    };
    // The value 1.5 stays in `start` because "Greater" is strict. With i=4 and b=true, or i=3 and
    // b=false, just one of the two conditions for `notThree` holds, and that is not enough; i=4
    // with b=false meets both.
    for (const Case& c : {Case{2, 3, true, "big"}, Case{1.5f, 3, true, "start"}, Case{-2, 3, true, "small"},
                          Case{0, 4, true, "start"}, Case{0, 4, false, "notThree"}, Case{0, 3, false, "start"}}) {
        // A fresh animator for each case, so no parameter or state carries over from the one
        // before.
        eng::Animator* a = makeAnimated("case", json);
        a->setFloat("f", c.f);
        a->setInteger("i", c.i);
        a->setBool("b", c.b);
        a->step(0.01f);
        EXPECT_EQ(a->currentStateName(), c.expected) << "f=" << c.f << " i=" << c.i << " b=" << c.b;
    }
}

TEST_F(AnimatorTest, BehavioursEnterAndExitWithTheirStates) {
    eng::Animator* a = makeAnimated();
    frames(2);
    a->setTrigger("shot");
    frames(1);
    // Longer than the 0.5 s shot, so the log also gets the way back into `idle`.
    seconds(0.6f);
    EXPECT_EQ(behaviourLog(), (std::vector<std::string>{"enter idle 0", "exit idle", "enter shoot 0", "exit shoot",
                                                        "enter idle 0"}));
}

// Two animators built from the same text must each run the entry behaviour. The log holds one
// whole pair of lines per animator, both showing `relax` as current while the entry is still
// running.
TEST_F(AnimatorTest, EachAnimatorHasItsOwnBehaviours) {
    const char* json = R"({"layers": [{"states": [{"name": "relax", "behaviours": ["PlaysWalk"]}, {"name": "walk"}]}]})";
    eng::Animator* one = makeAnimated("one", json);
    eng::Animator* two = makeAnimated("two", json);
    frames(1);
    // The play asked for on entry waits until the entry returns, then happens.
    EXPECT_EQ(one->currentStateName(), "walk");
    EXPECT_EQ(two->currentStateName(), "walk");
    EXPECT_EQ(behaviourLog(), (std::vector<std::string>{"picks walk", "after play: relax", "picks walk",
                                                        "after play: relax"}));
}

// With a 0.5 s blend, one frame is enough to start it but not to finish it: the current clip is
// still the source's, and the target shows only as the next state. After another 0.6 s the target
// has taken over.
TEST_F(AnimatorTest, BlendedTransitionReportsSourceClipUntilDone) {
    eng::Animator* a = makeAnimated();
    a->setBool("aiming", true);
    frames(1);
    EXPECT_TRUE(a->isInTransition());
    EXPECT_EQ(a->currentClipName(), "idle_rifle");
    EXPECT_EQ(a->getNextAnimatorStateInfo(0).name, "aim");
    seconds(0.6f);
    EXPECT_FALSE(a->isInTransition());
    EXPECT_EQ(a->currentClipName(), "aim_rifle");
}

// "hit" comes at 0.5 s, so the object goes away in the middle of the animator's own step. The
// second run checks that the world keeps stepping without it. The result is checked by name
// because `log_` and the animator no longer exist.
TEST_F(AnimatorTest, EventThatDestroysItsObjectStopsTheAnimatorCleanly) {
    makeAnimated();
    log_->destroyOnHit = true;
    seconds(0.6f);
    seconds(1.0f);
    EXPECT_EQ(eng::GameObject::find("bandit"), nullptr);
}

TEST_F(AnimatorTest, UnknownParametersAndStatesAreLoggedOnce) {
    eng::Animator* a = makeAnimated();
    a->setTrigger("nope");
    a->setTrigger("nope");
    // `shot` exists but is a Trigger, so this gives the wrong-type message rather than the one
    // about a missing parameter.
    a->setFloat("shot", 1);
    a->play("missing");
    EXPECT_EQ(eng::Debug::count("parameter 'nope' does not exist"), 1u);
    EXPECT_TRUE(eng::Debug::contains("parameter 'shot' is not a Float"));
    EXPECT_TRUE(eng::Debug::contains("no state 'missing'"));
    // The failed `play` leaves the state alone. No frame has run, so the default state is already
    // current once the controller is set.
    EXPECT_EQ(a->currentStateName(), "idle");
}

// The head's keys go from 0 to 90 degrees about x in one second, so 0.5 s gives 45.
TEST_F(AnimatorTest, ClipsTurnBonesUnlessPosesAreOff) {
    const char* json = R"({"layers": [{"states": [{"name": "nod", "clip": {"name": "nod", "length": 1, "loop": false,
        "bones": {"head": [[0, 0, 0, 0], [1, 90, 0, 0]]}}}]}]})";
    eng::Animator* a = makeAnimated("rig", json);
    // Created after the controller was set, and still turned by the first step.
    eng::GameObject* head = eng::createObject("head", &a->transform());
    a->step(0.5f);
    EXPECT_NEAR(eng::math::angle(head->transform().localRotation(), eng::math::euler(45, 0, 0)), 0, 0.1f);
    eng::Animator::setPosesEnabled(false);
    // The time moves on to the clip's end, where the pose would be 90 degrees, but with poses off
    // the bone keeps its 45.
    a->step(0.5f);
    // The switch is static, so it has to be turned on again or later tests in this process would
    // run without poses.
    eng::Animator::setPosesEnabled(true);
    EXPECT_NEAR(eng::math::angle(head->transform().localRotation(), eng::math::euler(45, 0, 0)), 0, 0.1f);
}

// `seconds` counts real time here: 0.4 s at scale 0.5 moves the scaled animator by 0.2 and the
// unscaled one by 0.4. At scale 0 only the unscaled one goes on, to 0.6. The tolerance leaves room
// for the extra frame and for rounding to whole frames.
TEST_F(AnimatorTest, TimeScaleSlowsScaledAnimatorsOnly) {
    eng::Animator* scaled = makeAnimated("scaled");
    eng::Animator* real = makeAnimated("real");
    real->unscaledTime = true;
    eng::Time::setTimeScale(0.5f);
    frames(1);
    seconds(0.4f);
    EXPECT_NEAR(real->normalizedTime(), 0.4f, 0.02f);
    EXPECT_NEAR(scaled->normalizedTime(), 0.2f, 0.02f);
    eng::Time::setTimeScale(0);
    seconds(0.2f);
    EXPECT_NEAR(real->normalizedTime(), 0.6f, 0.02f);
    EXPECT_NEAR(scaled->normalizedTime(), 0.2f, 0.02f);
}

TEST_F(AnimatorTest, LayersRunSideBySideAndPlayFindsTheLayer) {
    const char* json = R"({"layers": [
      {"name": "Body", "states": [{"name": "walk", "clip": {"name": "walk", "length": 1, "loop": true}}]},
      {"name": "Arms", "states": [{"name": "hold", "behaviours": ["RecordingBehaviour"]},
                                  {"name": "wave", "behaviours": ["RecordingBehaviour"]}]}]})";
    eng::Animator* a = makeAnimated("two layers", json);
    frames(1);
    // No layer is given, so the state is searched for by name and found in the second layer; the
    // first keeps walking. Called from outside a behaviour, `play` takes effect before the next
    // frame.
    a->play("wave");
    EXPECT_EQ(a->layerCount(), 2);
    EXPECT_EQ(a->currentStateName(0), "walk");
    EXPECT_EQ(a->currentStateName(1), "wave");
    // A state without a clip plays no clip.
    EXPECT_TRUE(a->getCurrentAnimatorClipInfo(1).empty());
    EXPECT_EQ(a->currentClipName(0), "walk");
    EXPECT_EQ(behaviourLog(), (std::vector<std::string>{"enter hold 1", "exit hold", "enter wave 1"}));
    // A layer index out of range gives an info marked invalid instead of failing.
    EXPECT_FALSE(a->getCurrentAnimatorStateInfo(5).valid);
}

TEST_F(AnimatorTest, DisabledAnimatorDoesNotStep) {
    eng::Animator* a = makeAnimated();
    a->setEnabled(false);
    seconds(1.0f);
    EXPECT_TRUE(log_->got.empty());
    a->setEnabled(true);
    seconds(0.3f);
    // Time spent disabled is not made up: 1.3 s of play would have logged "step", "hit 7", "step".
    EXPECT_EQ(log_->got, (std::vector<std::string>{"step"}));
}

// Hiding the object and showing it again starts over, as a window reopened
// plays its opening again; switching only the animator off and on is a pause.
TEST_F(AnimatorTest, ShownAgainItStartsOverButAPauseKeepsItsPlace) {
    eng::Animator* a = makeAnimated();
    frames(1);
    a->setTrigger("shot");
    frames(1);
    ASSERT_EQ(a->currentStateName(), "shoot");
    a->setEnabled(false);
    frames(2);
    a->setEnabled(true);
    frames(1);
    EXPECT_EQ(a->currentStateName(), "shoot") << "a paused animator goes on where it was";
    // The few frames run so far are well short of the 0.5 s clip, so the return to `idle` comes
    // from hiding the object and not from the exit time.
    a->gameObject().setActive(false);
    frames(2);
    a->gameObject().setActive(true);
    frames(1);
    EXPECT_EQ(a->currentStateName(), "idle");
    // Parameters start from their defaults too: the trigger set before hiding is gone.
    a->setTrigger("shot");
    // Hidden and shown with no frame in between, which must be enough to drop the waiting trigger;
    // had it survived, the next frames would reach `shoot`.
    a->gameObject().setActive(false);
    a->gameObject().setActive(true);
    frames(2);
    EXPECT_EQ(a->currentStateName(), "idle");
}

// Whole number, fraction, text and boolean each have to reach a handler taking that type. The four
// events are 0.1 s apart, so the order in the log is fixed too.
TEST_F(AnimatorTest, EventArgumentsOfEveryKind) {
    const char* json = R"({"layers": [{"states": [{"name": "s", "clip": {"name": "c", "length": 1, "events": [
        {"time": 0.1, "function": "hit", "arg": 3}, {"time": 0.2, "function": "scale", "arg": 0.5},
        {"time": 0.3, "function": "say", "arg": "hello"}, {"time": 0.4, "function": "shotEnd", "arg": true}]}}]}]})";
    makeAnimated("args", json);
    seconds(0.5f);
    EXPECT_EQ(log_->got, (std::vector<std::string>{"hit 3", "scale 0.50", "say hello", "shotEnd true"}));
}

// `message` is only a part of the expected error text, so the wording around it may change.
struct BadGraph {
    const char* name;
    const char* json;
    const char* message;
};

// Uses the plain GoogleTest base, since parsing a graph here needs no running world.
class AnimatorBadGraphs : public ::testing::TestWithParam<BadGraph> {};

TEST_P(AnimatorBadGraphs, FailWithAMessageNamingTheEntry) {
    try {
        eng::AnimatorController::fromJson(eng::Json::parse(GetParam().json), "anim/bad");
        // Reached only when the broken graph loads without an exception.
        FAIL() << "loaded";
    } catch (const eng::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
        // The error must also carry the source name given to `fromJson`, so that a broken file can
        // be found.
        EXPECT_NE(std::string(e.what()).find("anim/bad"), std::string::npos) << e.what();
    }
}

// Each graph is kept small around one fault. "unknownDestination" has an exit time, so the lack of
// conditions is not what is wrong with it; "neverLeaves" has neither, and "eventOutsideClip" puts
// an event at 2 s in a 1 s clip.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorBadGraphs,
    ::testing::Values(
        BadGraph{"noLayers", R"({"parameters": []})", "at least one layer"},
        BadGraph{"unknownDestination", R"({"layers": [{"states": [{"name": "a", "transitions": [{"to": "b", "hasExitTime": true}]}]}]})",
                 "no state 'b'"},
        BadGraph{"unknownParameter",
                 R"({"layers": [{"states": [{"name": "a", "transitions": [{"to": "a", "conditions": [{"parameter": "x"}]}]}]}]})",
                 "no parameter 'x'"},
        BadGraph{"modeDoesNotFit",
                 R"({"parameters": [{"name": "f", "type": "Float"}], "layers": [{"states": [{"name": "a", "transitions": [{"to": "a", "conditions": [{"parameter": "f", "mode": "If"}]}]}]}]})",
                 "does not fit parameter 'f'"},
        BadGraph{"neverLeaves", R"({"layers": [{"states": [{"name": "a", "transitions": [{"to": "a"}]}]}]})",
                 "needs conditions or an exit time"},
        BadGraph{"unknownBehaviour", R"({"layers": [{"states": [{"name": "a", "behaviours": ["Nope"]}]}]})",
                 "unknown state behaviour 'Nope'"},
        BadGraph{"eventOutsideClip",
                 R"({"layers": [{"states": [{"name": "a", "clip": {"name": "c", "length": 1, "events": [{"time": 2, "function": "f"}]}}]}]})",
                 "lies outside the clip"},
        BadGraph{"duplicateState", R"({"layers": [{"states": [{"name": "a"}, {"name": "a"}]}]})", "named twice"},
        BadGraph{"badType", R"({"parameters": [{"name": "p", "type": "Double"}], "layers": [{"states": [{"name": "a"}]}]})",
                 "unknown parameter type 'Double'"}),
    [](const auto& info) { return std::string(info.param.name); });

// The resource path "anim/guard" stands for "anim/guard.controller.json" under the content
// directory. A file that does not fit gives an empty pointer and a logged message, not an
// exception.
TEST_F(AnimatorTest, GraphFilesLoadThroughResourcesAndContent) {
    std::string dir = makeTempDir("animcontent");
    std::filesystem::create_directories(dir + "/anim");
    writeFile(dir + "/anim/guard.controller.json", kBanditGraph);
    writeFile(dir + "/anim/broken.controller.json", "{\"layers\": 3}");
    eng::Resources::setContentDir(dir);
    auto c = eng::Resources::load<eng::AnimatorController>("anim/guard");
    ASSERT_TRUE(c);
    // The five are idle, shoot, cover, aim and fear.
    EXPECT_EQ(c->layers[0].states.size(), 5u);
    EXPECT_FALSE(eng::Resources::load<eng::AnimatorController>("anim/broken"));
    EXPECT_TRUE(eng::Debug::contains("Animator graph 'anim/broken' is broken"));

    // The component's "controller" field names the graph by resource path.
    eng::GameObject* go = eng::createObject("guard");
    auto* a = go->addComponentByName("Animator");
    ASSERT_NE(a, nullptr);
    const eng::TypeInfo* info = eng::TypeRegistry::find("Animator");
    eng::LoadContext ctx;
    ctx.file = "test";
    // Sets the field from JSON through the type registry instead of calling `setController`; the
    // graph must be in place straight after the read, with no frame run.
    info->field("controller")->read(*a, eng::Json("anim/guard"), ctx);
    EXPECT_EQ(static_cast<eng::Animator*>(a)->currentStateName(), "idle");
}

}  // namespace
}  // namespace test
