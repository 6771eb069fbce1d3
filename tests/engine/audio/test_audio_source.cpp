/*
 * Drives audio sources through simulated time on the silent output and checks their play state,
 * position and gain. A test makes a source, gives it a generated clip, calls play and then
 * advances the engine with seconds() or frames(); the position moves only with that advance.
 * AudioSystem's list of started clips shows what began and in which order. The pause flag and
 * volume of AudioListener are global, so they act on sources without being set on them.
 */
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "support/EngineTest.h"

using namespace eng;

namespace test {
namespace {

std::shared_ptr<AudioClip> tone(const std::string& name, float seconds) {
    return std::make_shared<AudioClip>(name, 1, 1000, std::vector<int16_t>(size_t(seconds * 1000), 0));
}

class AudioTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        useSilentAudioOutput();
    }
    // playOnAwake is turned off before a frame runs, so a source from here starts only when the
    // test calls play.
    AudioSource* source(const std::string& name = "Speaker") {
        GameObject* go = createObject(name);
        auto* s = go->addComponent<AudioSource>();
        s->playOnAwake = false;
        return s;
    }
};

TEST_F(AudioTest, AClipPlaysForItsLengthThenEnds) {
    AudioSource* s = source();
    s->clip = tone("shot", 0.5f);
    s->play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(AudioSystem::startedClips(), std::vector<std::string>{"shot"});
    // The wait stops halfway through the clip; the next one takes the total to 0.55 s, just past
    // its 0.5 s end.
    seconds(0.25f);
    EXPECT_NEAR(s->time(), 0.25f, 0.02f);
    EXPECT_TRUE(s->isPlaying());
    seconds(0.3f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(AudioSystem::outputName(), "silent");
}

TEST_F(AudioTest, LoopsWrapAndPauseHoldsTheTime) {
    AudioSource* s = source();
    s->clip = tone("engine", 0.5f);
    s->loop = true;
    s->play();
    seconds(1.2f);
    EXPECT_TRUE(s->isPlaying());
    // After 1.2 s two full loops of 0.5 s are done, which leaves 0.2 s into the third.
    EXPECT_NEAR(s->time(), 0.2f, 0.03f);
    s->pause();
    // Read after the pause and compared exactly later, so even one frame of drift during the pause
    // would fail the test.
    float held = s->time();
    seconds(0.5f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), held);
    s->unPause();
    EXPECT_TRUE(s->isPlaying());
    s->stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0);
}

// The position follows real time times pitch. One second at half time scale still adds 1.0, and
// the next second at pitch 2 adds 2.0, which makes 3.0.
TEST_F(AudioTest, TimeRunsInRealSecondsThroughSlowMotionAndScaledByPitch) {
    AudioSource* s = source();
    s->clip = tone("music", 10);
    s->play();
    Time::setTimeScale(0.5f);
    seconds(1);
    EXPECT_NEAR(s->time(), 1.0f, 0.03f);
    Time::setTimeScale(1);
    s->pitch = 2;
    seconds(1);
    EXPECT_NEAR(s->time(), 3.0f, 0.05f);
}

// The source is never paused itself; it stands still under the global flag and carries on from 0
// once the flag is cleared.
TEST_F(AudioTest, GlobalPauseFreezesEverySource) {
    AudioSource* s = source();
    s->clip = tone("music", 10);
    s->play();
    AudioListener::setPause(true);
    seconds(1);
    EXPECT_FLOAT_EQ(s->time(), 0);
    AudioListener::setPause(false);
    seconds(0.5f);
    EXPECT_NEAR(s->time(), 0.5f, 0.03f);
}

TEST_F(AudioTest, OneShotsPlayOverTheClipAndEndOnTheirOwn) {
    AudioSource* s = source();
    s->clip = tone("music", 10);
    s->play();
    s->playOneShot(tone("hit", 0.1f), 0.4f);
    EXPECT_EQ(AudioSystem::startedClips(), (std::vector<std::string>{"music", "hit"}));
    // stop() ends the main clip but leaves one-shots running, which is why isSounding() is checked
    // here and not isPlaying().
    s->stop();
    EXPECT_TRUE(s->isSounding());  // the one-shot goes on
    seconds(0.2f);
    EXPECT_FALSE(s->isSounding());
}

// The first source keeps the default playOnAwake and starts within one frame. The second is played
// by hand before its first frame, so the automatic start must notice that and leave it alone; a
// restart would put "crowd" in the list twice.
TEST_F(AudioTest, PlayOnAwakeStartsOnceAndAnEarlyPlayIsNotRestarted) {
    GameObject* go = createObject("Ambience");
    auto* s = go->addComponent<AudioSource>();
    s->clip = tone("city", 5);
    frames(1);
    EXPECT_TRUE(s->isPlaying());
    auto* t = go->addComponent<AudioSource>();
    t->clip = tone("crowd", 5);
    t->play();
    frames(3);
    EXPECT_EQ(AudioSystem::startedClips(), (std::vector<std::string>{"city", "crowd"}));
}

TEST_F(AudioTest, DisablingOrDestroyingTheObjectStopsItsSounds) {
    AudioSource* s = source("Car");
    s->clip = tone("engine", 1);
    s->loop = true;
    s->play();
    s->gameObject().setActive(false);
    EXPECT_FALSE(s->isPlaying());
    s->play();  // refused while inactive, with a line
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(Debug::contains("cannot play while disabled"));
    s->gameObject().setActive(true);
    // Playing again after reactivation matters: the source has to be sounding when its object is
    // destroyed, or the last step would prove nothing.
    s->play();
    World::get().destroyImmediate(&s->gameObject());
    frames(2);  // advancing after the destroy must not touch the gone source
}

struct RolloffCase {
    AudioRolloffMode mode;
    float distance;
    float expected;
};

class Rolloff : public AudioTest, public ::testing::WithParamInterface<RolloffCase> {};

// Linear falls evenly from 1 at the minimum to 0 at the maximum: at 50.5 it is (100 - 50.5) / 99 =
// 0.5. Logarithmic is minimum over distance, so 4 gives 1 / 4 = 0.25. Beyond the maximum it stops
// falling: 1000 counts as 100 and gives 0.01.
TEST_P(Rolloff, AttenuatesBetweenMinAndMaxDistance) {
    AudioSource* s = source();
    s->rolloffMode = GetParam().mode;
    s->minDistance = 1;
    s->maxDistance = 100;
    EXPECT_NEAR(s->attenuation(GetParam().distance), GetParam().expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, Rolloff,
                         ::testing::Values(RolloffCase{AudioRolloffMode::Linear, 0.5f, 1},
                                           RolloffCase{AudioRolloffMode::Linear, 50.5f, 0.5f},
                                           RolloffCase{AudioRolloffMode::Linear, 100, 0},
                                           RolloffCase{AudioRolloffMode::Linear, 500, 0},
                                           RolloffCase{AudioRolloffMode::Logarithmic, 1, 1},
                                           RolloffCase{AudioRolloffMode::Logarithmic, 4, 0.25f},
                                           RolloffCase{AudioRolloffMode::Logarithmic, 1000, 0.01f}));

TEST_F(AudioTest, GainFollowsDistanceBlendMuteAndTheGlobalVolume) {
    GameObject* ears = createObject("Main Camera");
    ears->addComponent<AudioListener>();
    AudioSource* s = source();
    // This distance gives a linear attenuation of exactly 0.5, which makes the gains below easy to
    // work out.
    s->transform().setPosition({0, 0, 50.5f});
    s->rolloffMode = AudioRolloffMode::Linear;
    s->minDistance = 1;
    s->maxDistance = 100;
    s->volume = 0.8f;
    EXPECT_FLOAT_EQ(s->effectiveGain(), 0.8f);  // flat: distance does not count
    s->spatialBlend = 1;
    // Fully spatial, the volume is multiplied by the attenuation: 0.8 * 0.5 = 0.4.
    EXPECT_NEAR(s->effectiveGain(), 0.4f, 1e-4f);
    s->spatialBlend = 0.5f;
    // The blend mixes the flat gain and the attenuated one: 0.8 * (0.5 * 1 + 0.5 * 0.5) = 0.6.
    EXPECT_NEAR(s->effectiveGain(), 0.6f, 1e-4f);
    AudioListener::setVolume(0);
    EXPECT_FLOAT_EQ(s->effectiveGain(), 0);
    AudioListener::setVolume(7);  // clamped
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
    // The global volume is back at 1 by now, so the zero gain can come only from mute.
    s->mute = true;
    EXPECT_FLOAT_EQ(s->effectiveGain(), 0);
}

}  // namespace
}  // namespace test
