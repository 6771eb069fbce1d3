// Tween sequences: timeline placement, callbacks and killing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "support/EngineTest.h"

namespace test {
namespace {

// Several checks below place the clock by adding up the seconds stepped since the sequence was
// made, with one extra frame first where the start matters.
class SequenceTest : public EngineTest {};

TEST_F(SequenceTest, AppendJoinInsertAndIntervalPlaceItemsInTime) {
    eng::Transform& t = eng::createObject("box")->transform();
    std::vector<std::string> calls;
    auto seq = eng::Tweens::sequence();
    seq->append(eng::Tweens::moveLocal(t, {1, 0, 0}, 0.5f))          // 0.0 .. 0.5
        .join(eng::Tweens::scale(t, 2.0f, 0.5f))                     // 0.0 .. 0.5
        .appendInterval(0.5f)                                        // 0.5 .. 1.0
        .append(eng::Tweens::moveLocal(t, {1, 5, 0}, 0.5f))          // 1.0 .. 1.5
        .appendCallback([&] { calls.push_back("end"); })             // 1.5
        .insertCallback(0.75f, [&] { calls.push_back("middle"); });  // 0.75
    // Joined items share the time of the one before and the inserted callback lies inside the
    // timeline, so neither lengthens it: 0.5 + 0.5 + 0.5 = 1.5.
    EXPECT_FLOAT_EQ(seq->duration(), 1.5f);
    frames(1);
    // About 0.6 s lies in the interval: the first move and the scale are done, the second move
    // waits for 1.0.
    seconds(0.6f);
    EXPECT_NEAR(t.localPosition().x, 1.0f, 1e-4f);
    EXPECT_NEAR(t.localScale().x, 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(t.localPosition().y, 0.0f);  // the second move has not started
    // Now about 0.9 s, past 0.75 but short of 1.5. Callbacks run by their time, not in the order
    // they were added.
    seconds(0.3f);
    EXPECT_EQ(calls, (std::vector<std::string>{"middle"}));
    seconds(0.8f);
    EXPECT_NEAR(t.localPosition().y, 5.0f, 1e-4f);  // started from where the first move ended
    EXPECT_EQ(calls, (std::vector<std::string>{"middle", "end"}));
    EXPECT_FALSE(seq->isActive());
}

// A kill must silence the callbacks still ahead, the sequence's own completion and that of the
// item inside it.
TEST_F(SequenceTest, KilledSequenceRunsNoFurtherCallbacks) {
    eng::Transform& t = eng::createObject("box")->transform();
    std::vector<std::string> calls;
    bool itemCompleted = false;
    auto seq = eng::Tweens::sequence();
    auto move = eng::Tweens::moveLocal(t, {0, 0, 10}, 1.0f);
    move->onComplete([&] { itemCompleted = true; });
    // Items need not be added in time order: the move covers 0 .. 1.0, around both callbacks.
    seq->insertCallback(0.2f, [&] { calls.push_back("early"); })
        .insert(0, move)
        .insertCallback(0.9f, [&] { calls.push_back("late"); });
    seq->onComplete([&] { calls.push_back("complete"); });
    frames(1);
    seconds(0.5f);
    seq->kill();
    float z = t.localPosition().z;
    // This would carry the clock to 1.5 s, past the callback at 0.9 and the end of the move at
    // 1.0.
    seconds(1.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"early"}));
    EXPECT_FALSE(itemCompleted);
    EXPECT_FLOAT_EQ(t.localPosition().z, z);
    EXPECT_FALSE(move->isActive());
}

// Callbacks take up no time, so both stand at 0 and fall due together. The kill has to be noticed
// between the two, not on the next frame.
TEST_F(SequenceTest, CallbackThatKillsItsSequenceStopsTheRestOfTheFrame) {
    std::vector<std::string> calls;
    auto seq = eng::Tweens::sequence();
    seq->appendCallback([&] {
           calls.push_back("first");
           seq->kill();
       })
        .appendCallback([&] { calls.push_back("second"); });
    seconds(0.5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

TEST_F(SequenceTest, ItemsAreDrivenByTheSequenceOnly) {
    float v = 0;
    auto seq = eng::Tweens::sequence();
    auto item = eng::Tweens::value(0, 1, 1.0f, [&](float x) { v = x; });
    item->setEase(eng::Ease::Linear);
    seq->appendInterval(1.0f).append(item);
    frames(1);
    // Still inside the leading interval. An item that also ran by itself would already be near
    // 0.5.
    seconds(0.5f);
    EXPECT_FLOAT_EQ(v, 0.0f);  // not stepped on its own
    EXPECT_TRUE(item->isInSequence());
    seconds(1.0f);
    EXPECT_NEAR(v, 0.5f, 0.05f);
}

TEST_F(SequenceTest, RestartLoopsRewindAndReplay) {
    std::vector<std::string> calls;
    float v = 0;
    auto seq = eng::Tweens::sequence();
    auto up = eng::Tweens::value(0, 1, 0.5f, [&](float x) { v = x; });
    up->setEase(eng::Ease::Linear);
    seq->append(up).appendCallback([&] { calls.push_back("top"); });
    seq->setLoops(3);
    frames(1);
    // The loops end at 0.5, 1.0 and 1.5 s, each with one callback, so 0.6 s has seen just one.
    seconds(0.6f);
    EXPECT_EQ(calls.size(), 1u);
    seconds(0.15f);  // 0.75 s: a quarter into the second loop
    EXPECT_NEAR(v, 0.5f, 0.05f);
    // About 1.75 s is past the last end. The value stays at 1, as no rewind follows the final
    // loop.
    seconds(1.0f);
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_FLOAT_EQ(v, 1.0f);
    EXPECT_FALSE(seq->isActive());
}

TEST_F(SequenceTest, YoyoSequencePlaysItsItemsBackwards) {
    float v = 0;
    int tops = 0;
    auto seq = eng::Tweens::sequence();
    auto up = eng::Tweens::value(0, 1, 0.5f, [&](float x) { v = x; });
    up->setEase(eng::Ease::Linear);
    seq->append(up).appendCallback([&] { ++tops; });
    seq->setLoops(2, eng::LoopType::Yoyo);
    frames(1);
    // The way back covers 0.5 .. 1.0 s, so at 0.75 s the value has fallen from 1 to 0.5.
    seconds(0.75f);
    EXPECT_NEAR(v, 0.5f, 0.05f);  // on the way back
    seconds(0.5f);
    EXPECT_FLOAT_EQ(v, 0.0f);
    EXPECT_EQ(tops, 1);  // callbacks fire going forward only
    EXPECT_FALSE(seq->isActive());
}

TEST_F(SequenceTest, AddingToAKilledSequenceIsRefused) {
    auto seq = eng::Tweens::sequence();
    seq->kill();
    float v = 0;
    auto t = eng::Tweens::value(0, 1, 0.1f, [&](float x) { v = x; });
    seq->append(t);
    EXPECT_FALSE(t->isInSequence());
    EXPECT_TRUE(eng::Debug::contains("cannot add to a killed sequence"));
    seconds(0.5f);
    EXPECT_FLOAT_EQ(v, 1.0f);  // still runs on its own
}

TEST_F(SequenceTest, EmptySequenceCompletesAtOnce) {
    bool done = false;
    auto seq = eng::Tweens::sequence();
    seq->onComplete([&] { done = true; });
    // A sequence of zero length must still end and report it, not stay active for good. Two frames
    // leave room for a start on the frame after it was made.
    frames(2);
    EXPECT_TRUE(done);
    EXPECT_FALSE(seq->isActive());
}

}  // namespace
}  // namespace test
