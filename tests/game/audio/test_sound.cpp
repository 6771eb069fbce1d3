// The sound service, the background music and the ambience.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "game/audio/AmbienceMusic.h"
#include "game/audio/SoundBackGround.h"
#include "game/audio/SoundControll.h"
#include "game/core/GameControll.h"
#include "game/core/GameSetting.h"
#include "game/core/SaveFile.h"
#include "support/EngineTest.h"

namespace {

// Each test creates just the components it needs, lets simulated time pass with frames() or
// seconds(), and then inspects the AudioSource components. Whether a sound exists, plays or has
// been removed is read from those sources, not from the service.
class Sound : public test::EngineTest {
protected:
    // Sounds played without a target object get their sources on this same object, so the tests
    // look for flat sounds through the service's gameObject().
    SoundControll* service() {
        eng::GameObject* go = eng::createObject("sound");
        return go->addComponent<SoundControll>();
    }
    // Returns a snapshot. Ask again after time has passed, because a source that was removed
    // meanwhile leaves a dangling pointer in an older list.
    static std::vector<eng::AudioSource*> sourcesOn(eng::GameObject& go) { return go.getComponents<eng::AudioSource>(); }
    // A silent clip of the given length.
    static std::shared_ptr<eng::AudioClip> clip(const std::string& name, float seconds) {
        // At 1000 samples a second, 3 s become 3000 zero samples. The low rate keeps the clip
        // small while its length still drives the timing.
        return std::make_shared<eng::AudioClip>(name, 1, 1000, std::vector<int16_t>(size_t(seconds * 1000), 0));
    }
};

// This clip is loaded when the service is created; kEngine is loaded on first use. The tests rely
// on that difference.
const char* const kShot = "sound/Weapons/Hero_sniper/Hero_rif_1/Riffle_1_shoot_1";
const char* const kEngine = "sound/Cars/Engines/car1/car_V8_slow";

}  // namespace

// A wrong path would otherwise show up only as a missing sound in play. The paths are written out
// again here, so a clip that is renamed or moved must be changed in this list too.
TEST_F(Sound, EveryNamedClipIsInTheContent) {
    const std::vector<std::string> paths = {
        "sound/Weapons/Hero_sniper/Hero_rif_1/Riffle_1_shoot_1", "sound/Weapons/Hero_sniper/Hero_rif_1/Riffle_1_shoot_2",
        "sound/Weapons/Hero_sniper/Riffle_Reload_after_shoot", "sound/Weapons/Hero_sniper/Riffle_Draw_1",
        "sound/Weapons/Hero_sniper/Riffle_Draw_2", "sound/Weapons/Hero_sniper/Riffle_Draw_3",
        "sound/Weapons/Hero_tommy/Tommy_Hero_shoot", "sound/Weapons/Hero_tommy/Mag_in",
        "sound/Weapons/Hero_tommy/Mag_out", "sound/Impact_hero/bullet_impact_body_flesh_1",
        "sound/Impact_hero/bullet_impact_body_flesh_2", "sound/Impact_hero/bullet_impact_body_flesh_3",
        "sound/Enemy_pistol/Enemy_revolver_1", "sound/Enemy_pistol/Enemy_revolver_2", "sound/Enemy_riffle/Enemy_rifle_1",
        "sound/Enemy_riffle/Enemy_rifle_2", "sound/Weapons/Enemy_tommy/Enemy_tommy", "sound/Impact_walls/bullet_impact_1",
        "sound/Impact_walls/bullet_impact_2", "sound/Impact_walls/bullet_impact_3", "sound/Impact_walls/bullet_impact_4",
        "sound/Explosions/Explosion", "sound/Explosions/crash/crash_1", "sound/Explosions/crash/crash_2",
        "sound/Explosions/crash/crash_3", "sound/Explosions/crash/crash_4", "sound/Explosions/crash/crash_5",
        "sound/Cars/Brakes/brakes_1", "sound/Cars/Brakes/brakes_2", "sound/Cars/Brakes/brakes_3",
        "sound/Cars/Brakes/brakes_4", "sound/Cars/Brakes/brakes_5", "sound/Cars/Engines/car1/car_V8_slow",
        "sound/Cars/Engines/car1/car_V8_fast", "sound/ambilance/City_Ambience_day", "sound/ambilance/City_Ambience_night",
        "sound/ambilance/Senator_Crowd_Happy_no_City_Ambience", "sound/ambilance/Senator_Crowd_Scream_no_City_Ambience",
        "sound/Music/Music_1", "sound/Music/Music_2"};
    for (const std::string& path : paths) {
        // Names the path in the failure message, since the assertions below are the same for every
        // clip.
        SCOPED_TRACE(path);
        std::shared_ptr<eng::AudioClip> c = eng::Resources::load<eng::AudioClip>(path);
        // Ends the test at the first missing clip, because the length below is read through this
        // pointer.
        ASSERT_NE(c, nullptr);
        // Rejects a clip that loads but holds next to no sound.
        EXPECT_GT(c->length(), 0.1f);
    }
}

// getClip() looks up without loading, which is why the engine clip is null until playSound() asks
// for it. Playing it twice adds one clip to the count, so the second call reuses the first load.
TEST_F(Sound, ShotAndHitClipsAreLoadedOnCreationAndOthersOnceOnFirstUse) {
    SoundControll* s = service();
    EXPECT_NE(s->getClip(kShot), nullptr);
    EXPECT_EQ(s->getClip(kEngine), nullptr);
    const size_t before = s->clipCount();
    s->playSound(kEngine);
    s->playSound(kEngine);
    EXPECT_EQ(s->clipCount(), before + 1);
    EXPECT_NE(s->getClip(kEngine), nullptr);
}

// Volume 0.4 and delay 0.5 s. The source is created at once but stays silent at 0.4 s, plays at
// 0.4 + 0.2 = 0.6 s, and is removed when the clip's length has passed after the delay.
TEST_F(Sound, DelayedFlatSoundPlaysLaterAtItsVolumeAndIsRemovedAfterItsLength) {
    SoundControll* s = service();
    s->playSound(kShot, 0.4f, 0.5f);
    std::vector<eng::AudioSource*> sources = sourcesOn(s->gameObject());
    ASSERT_EQ(sources.size(), 1u);
    seconds(0.4f);
    EXPECT_FALSE(sources[0]->isPlaying());
    seconds(0.2f);
    // Confirms that the source is still there before the pointer taken earlier is used again.
    ASSERT_EQ(sourcesOn(s->gameObject()).size(), 1u);
    EXPECT_TRUE(sources[0]->isPlaying());
    EXPECT_FLOAT_EQ(sources[0]->volume, 0.4f);
    EXPECT_FLOAT_EQ(sources[0]->spatialBlend, 0.0f);
    // The shot started at 0.5 s and the clock stands at 0.6 s, so this wait ends 0.2 s after the
    // clip does.
    seconds(s->getClip(kShot)->length() + 0.1f);
    EXPECT_TRUE(sourcesOn(s->gameObject()).empty());
}

// The arguments after the clip are volume 0.3, no delay, the car as target, looping, and a destroy
// time of 3 s. The source is placed on the car rather than on the service, with full spatial blend
// and linear rolloff from 1 to 100.
TEST_F(Sound, PositionedLoopStopsAfterItsDestroyTime) {
    SoundControll* s = service();
    eng::GameObject* car = eng::createObject("car");
    s->playSound(kEngine, 0.3f, 0, car, true, 3.0f);
    frames(1);
    std::vector<eng::AudioSource*> sources = sourcesOn(*car);
    ASSERT_EQ(sources.size(), 1u);
    eng::AudioSource* engine = sources[0];
    EXPECT_TRUE(engine->loop);
    EXPECT_TRUE(engine->isPlaying());
    EXPECT_FLOAT_EQ(engine->spatialBlend, 1.0f);
    EXPECT_FLOAT_EQ(engine->volume, 1.0f) << "a positioned sound ignores the volume";
    EXPECT_EQ(engine->rolloffMode, eng::AudioRolloffMode::Linear);
    EXPECT_FLOAT_EQ(engine->minDistance, 1.0f);
    EXPECT_FLOAT_EQ(engine->maxDistance, 100.0f);
    // The source must still be there at about 2.5 s and be gone at 2.5 + 0.7 = 3.2 s, on either
    // side of the 3 s destroy time.
    seconds(2.5f);
    EXPECT_EQ(sourcesOn(*car).size(), 1u) << "the loop outlives its clip";
    seconds(0.7f);
    EXPECT_TRUE(sourcesOn(*car).empty());
}

// A destroy time of 0 means no limit, not immediate removal: the loop is still playing after 10 s.
TEST_F(Sound, LoopWithoutDestroyTimeLastsUntilItsObjectGoes) {
    SoundControll* s = service();
    eng::GameObject* car = eng::createObject("car");
    s->playSound(kEngine, 1, 0, car, true, 0);
    seconds(10);
    ASSERT_EQ(sourcesOn(*car).size(), 1u);
    EXPECT_TRUE(sourcesOn(*car)[0]->isPlaying());
}

// The car is destroyed during the 1 s delay. The pending sound must notice that its target has
// gone and must not treat it like a call that never had one, which would play flat on the service.
TEST_F(Sound, SoundOnTheWayIsDroppedWhenItsObjectGoes) {
    SoundControll* s = service();
    eng::GameObject* car = eng::createObject("car");
    s->playSound(kShot, 1, 1.0f, car);
    eng::destroy(car);
    // Runs past the 1 s delay, so the moment at which the shot would have started is covered.
    seconds(1.5f);
    EXPECT_TRUE(sourcesOn(s->gameObject()).empty()) << "nothing falls back to a flat sound";
    EXPECT_TRUE(SoundControll::sound);
}

// With sound switched off the listener volume is 0, yet the track order goes on. The clips last 3
// s, so at 5.1 s the second one is due (3 < 5.1 < 6); a wait beyond 6 s could meet the first track
// again.
TEST_F(Sound, MusicAdvancesSilentlyWhileSoundIsOff) {
    Save save;
    save.musucEnable = false;
    // The setting has to be on disk before the music object becomes active, because the component
    // takes it from the save.
    ASSERT_TRUE(SaveFile::write(save));
    eng::GameObject* go = eng::createObject("soundBack");
    // Keeps the component asleep while its two clips are replaced. Activating the object
    // afterwards starts it with the short test clips.
    go->setActive(false);
    auto* music = go->addComponent<SoundBackGround>();
    music->_first = clip("first", 3.0f);
    music->_second = clip("second", 3.0f);
    go->setActive(true);

    eng::AudioSource* source = music->source();
    ASSERT_NE(source, nullptr);
    EXPECT_FLOAT_EQ(eng::AudioListener::volume(), 0.0f);
    // The starting track is read instead of assumed, so the test holds whichever of the two comes
    // first.
    const std::string firstTrack = source->clip->name();
    // The clip is already chosen, but with sound off playback has not begun.
    EXPECT_FALSE(source->isPlaying());
    seconds(5.1f);
    EXPECT_TRUE(source->isPlaying()) << "played at volume 0 after 5 s";
    EXPECT_NE(source->clip->name(), firstTrack) << "the alternation moved on after the first track's length";
    EXPECT_FLOAT_EQ(eng::AudioListener::volume(), 0.0f);
}

// With sound on, the music plays after one frame and the listener volume is 1. The clips last 2 s,
// so a wait of 2.1 s crosses exactly one change of track.
TEST_F(Sound, MusicPlaysAtOnceWithSoundOn) {
    Save save;
    save.musucEnable = true;
    ASSERT_TRUE(SaveFile::write(save));
    eng::GameObject* go = eng::createObject("soundBack");
    go->setActive(false);
    auto* music = go->addComponent<SoundBackGround>();
    music->_first = clip("first", 2.0f);
    music->_second = clip("second", 2.0f);
    go->setActive(true);
    frames(1);
    EXPECT_FLOAT_EQ(eng::AudioListener::volume(), 1.0f);
    EXPECT_TRUE(music->source()->isPlaying());
    const std::string track = music->source()->clip->name();
    seconds(2.1f);
    EXPECT_NE(music->source()->clip->name(), track);
    EXPECT_TRUE(music->source()->isPlaying());
}

// The settings, the level object and the game control are created before the ambience, so they
// exist when it starts. The alarm replaces the cheerful crowd with a scream that does not loop.
TEST_F(Sound, CongressmanCrowdTurnsToScreamsOnceOnTheAlarm) {
    eng::GameObject* settings = eng::createObject("settings");
    settings->addComponent<GameSetting>()->ambilance = GameSetting::ambilanceType::congresman;
    eng::createObject("Level_objects");
    auto* gc = eng::createObject("GameControll")->addComponent<GameControll>();
    auto* ambience = eng::createObject("ambience")->addComponent<AmbienceMusic>();
    frames(1);
    // The crowd source exists for this kind of level only among the three tested here, so it is
    // checked before use.
    ASSERT_NE(ambience->crowdSource(), nullptr);
    EXPECT_TRUE(ambience->citySource()->loop);
    EXPECT_NE(ambience->crowdSource()->clip->name().find("Happy"), std::string::npos);
    gc->AttamptEnemy();
    seconds(0.2f);
    EXPECT_NE(ambience->crowdSource()->clip->name().find("Scream"), std::string::npos);
    EXPECT_FALSE(ambience->crowdSource()->loop);
    // The ambience has removed its handler, so a second alarm cannot start the scream again.
    EXPECT_EQ(gc->OnAttemptEvent.size(), 0u);
}

// Both kinds of level get the city ambience, recognised by "day" or "night" in the clip name, and
// no crowd source.
TEST_F(Sound, DayAndNightLevelsHaveNoCrowd) {
    struct Case {
        GameSetting::ambilanceType kind;
        const char* clip;
    };
    for (Case c : {Case{GameSetting::ambilanceType::day, "day"}, Case{GameSetting::ambilanceType::night, "night"}}) {
        SCOPED_TRACE(c.clip);
        // Clears the previous round's objects, so the new ambience cannot meet the old settings.
        eng::World::get().reset();
        // The settings must exist before the ambience is created, as its clip depends on them.
        eng::createObject("settings")->addComponent<GameSetting>()->ambilance = c.kind;
        auto* ambience = eng::createObject("ambience")->addComponent<AmbienceMusic>();
        frames(1);
        EXPECT_EQ(ambience->crowdSource(), nullptr);
        EXPECT_NE(ambience->citySource()->clip->name().find(c.clip), std::string::npos);
    }
}
