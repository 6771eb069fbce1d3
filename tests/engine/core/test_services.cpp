// Random source, input injection and the preference store.
#include <filesystem>

#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlayerPrefs.h"
#include "support/EngineTest.h"

using namespace eng;

namespace {

TEST(RandomSource, SameSeedSameSequenceAndRangesHold) {
    Random::seed(42);
    std::vector<uint32_t> a;
    for (int i = 0; i < 50; ++i) a.push_back(Random::next());
    // Seeding again must bring back the whole state of the generator, so that the same 50 numbers
    // follow in the same order.
    Random::seed(42);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::next(), a[size_t(i)]);
    // Four integers are possible, 3 to 6, and both ends must turn up in 2000 draws. The seed is
    // fixed, so the outcome does not vary between runs.
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::range(3, 7);
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 7);
        sawLow |= v == 3;
        sawHigh |= v == 6;
        float f = Random::range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        // The float range admits its upper bound, unlike the integer range above, which stops
        // short of 7.
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // An empty range and a reversed one both give the lower argument, so callers need no check of
    // their own: range(5, 2) is 5.
    EXPECT_EQ(Random::range(5, 5), 5);
    EXPECT_EQ(Random::range(5, 2), 5);
}

class InputTest : public test::EngineTest {};

TEST_F(InputTest, TouchPhasesAcrossFrames) {
    // Injected input takes effect with the next frame, which is why each press, move or release is
    // followed by frames(1) before anything is read.
    Input::pressTouch(0, {100, 200});
    frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    // The first touch also acts as mouse button 0, so code that reads only the mouse works with
    // touches too.
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    frames(1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Stationary);
    Input::moveTouch(0, {110, 190});
    frames(1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
    // The change is measured against the position of the frame before: (110, 190) - (100, 200) =
    // (10, -10).
    EXPECT_EQ(Input::getTouch(0).deltaPosition, Vec2(10, -10));
    Input::releaseTouch(0);
    frames(1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    // The Ended phase lasts a single frame, and after it the touch is no longer counted.
    frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, APressAndReleaseInOneFrameIsSeenAsBothPhases) {
    Input::pressTouch(0, {5, 5});
    // The release comes before any frame has seen the press. It has to be held back one frame, or
    // a quick tap would be lost to code that looks once a frame.
    Input::releaseTouch(0);
    Input::pressKey('r');
    Input::releaseKey('r');
    frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::getKeyDown('r'));
    frames(1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::getKeyUp('r'));
    EXPECT_FALSE(Input::getKey('r'));
}

class Prefs : public test::EngineTest {};

TEST_F(Prefs, ValuesSurviveAReloadFromDisk) {
    PlayerPrefs::setInt("VRKN_INTERSTITIAL_TIMES", 3);
    PlayerPrefs::setFloat("volume", 0.25f);
    PlayerPrefs::setString("name", "狙击手");
    // No save is asked for between the sets and the reload, so the values must reach the file
    // without one. The Chinese text checks that strings beyond ASCII come back unchanged.
    PlayerPrefs::reload();
    EXPECT_EQ(PlayerPrefs::getInt("VRKN_INTERSTITIAL_TIMES"), 3);
    EXPECT_FLOAT_EQ(PlayerPrefs::getFloat("volume"), 0.25f);
    EXPECT_EQ(PlayerPrefs::getString("name"), "狙击手");
    EXPECT_EQ(PlayerPrefs::getInt("missing", 9), 9);
    // A write goes by way of a temporary file, and none may be left behind once it is done.
    EXPECT_FALSE(std::filesystem::exists(dataDir() + "/prefs.json.tmp"));
}

TEST_F(Prefs, ADamagedFileStartsEmptyWithALogLine) {
    test::writeFile(dataDir() + "/prefs.json", "{not json");
    // A file that cannot be parsed is not fatal: reads fall back to their defaults, and the log
    // says what happened.
    PlayerPrefs::reload();
    EXPECT_EQ(PlayerPrefs::getInt("x", -1), -1);
    EXPECT_TRUE(Debug::contains("damaged"));
}

TEST_F(Prefs, ValuesThisStoreNeverWritesAreDropped) {
    // A file edited by hand: a nested value (deep enough to exhaust the stack
    // when written back) and a number no float holds.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    test::writeFile(dataDir() + "/prefs.json", R"({"kept":3,"huge":1e300,"nested":)" + deep + "}");
    PlayerPrefs::reload();
    EXPECT_EQ(PlayerPrefs::getInt("kept"), 3);
    EXPECT_FALSE(PlayerPrefs::hasKey("nested"));
    // 1e300 is valid JSON but far above the largest float, about 3.4e38, so the key counts as
    // absent and the caller's default comes back.
    EXPECT_FLOAT_EQ(PlayerPrefs::getFloat("huge", 0.5f), 0.5f);
    PlayerPrefs::setInt("other", 1);  // writes the file back
    PlayerPrefs::reload();
    EXPECT_EQ(PlayerPrefs::getInt("kept"), 3);
    EXPECT_EQ(PlayerPrefs::getInt("other"), 1);
}

TEST_F(Prefs, AtomicWriteReplacesWholeFiles) {
    std::string p = dataDir() + "/f.bin";
    ASSERT_TRUE(Paths::writeFileAtomic(p, "first"));
    ASSERT_TRUE(Paths::writeFileAtomic(p, "second"));
    EXPECT_EQ(test::readFile(p), "second");
    // A missing directory is not created: the write reports failure, and the file written earlier
    // keeps its content.
    EXPECT_FALSE(Paths::writeFileAtomic(dataDir() + "/no/such/dir/f", "x"));
    EXPECT_EQ(test::readFile(p), "second");
}

}  // namespace
