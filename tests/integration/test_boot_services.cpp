// The shipped boot scene: the configuration loader, the catalogue and the
// boot loader, and the services that live for the whole run (ad facade, SDK
// bridge on the simulated SDK, interstitial pacing, background music). They
// survive the loads into the levels, the music and the level's ambience play,
// and a rewarded ad from the lose window pays: at once in a developer build,
// after the simulated video in a release build, with the music muted meanwhile.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/ads/MaxAds.h"
#include "game/ads/OrvikSDKManager.h"
#include "game/ads/TimerForAds.h"
#include "game/ads/simulated/SimulatedPublisherSdk.h"
#include "game/audio/SoundBackGround.h"
#include "game/config/GoogleSheetToJson.h"
#include "game/core/GameControll.h"
#include "game/core/LevelBuilder.h"
#include "game/core/LoadScene.h"
#include "game/core/Save.h"
#include "game/core/SaveFile.h"
#include "game/player/HeroController.h"
#include "game/ui/level/MainUI.h"
#include "support/EngineTest.h"

namespace {

// Boots the game in a release build and checks that the long-lived services are created once, stay
// the same objects across level loads, and pay a rewarded ad. bootInto() writes a save and lets
// the boot loader reach the level by itself, so the services are present when the level starts.
// The ad tests then lose that level, press the revive button and wait for a different
// GameControll, which is the sign that the level was loaded again. The build flag, the audio
// volume and the simulated SDK are shared state that the steps read or change.
class BootServices : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::Platform::setDebugBuild(false);  // offline tables, no downloads
        eng::PlayerPrefs::setInt("FirstPlay", 1);  // a returning player: no start-up notices
    }
    // The configuration loader's tables are statics; leave none behind.
    void TearDown() override {
        GoogleSheetToJson::clearTables();
        eng::Platform::setDebugBuild(true);
        EngineTest::TearDown();
    }
    // Boots from a record at this level and waits for the level to start.
    void bootInto(int contract, int level, const std::string& scene) {
        // The save comes first because the boot loader picks its level from it. The wait allows
        // 600 frames, 10 s at 60 a second, and ends as soon as the scene is active; the assertion
        // after it reports a boot that never got there.
        Save s;
        s.currConstact = contract;
        s.currLevel = level;
        ASSERT_TRUE(SaveFile::write(s));
        ASSERT_TRUE(eng::SceneManager::loadSceneNow("boot"));
        for (int i = 0; i < 600 && eng::SceneManager::activeSceneName() != scene; ++i) frames(1);
        ASSERT_EQ(eng::SceneManager::activeSceneName(), scene);
        frames(2);
    }
    // Null covers both a missing object and one without an audio source, so callers check for null
    // before asking whether it plays.
    static eng::AudioSource* music() {
        eng::GameObject* go = eng::GameObject::find("soundBack");
        return go ? go->getComponent<eng::AudioSource>() : nullptr;
    }
    // Looks through the clips started so far, so it also finds one that has since stopped.
    static bool started(const std::string& clip) {
        const auto& c = eng::AudioSystem::startedClips();
        return std::find(c.begin(), c.end(), clip) != c.end();
    }
    // Loses the level and taps the lose window's ad button.
    void loseAndWatchTheAd() {
        GameControll* gc = GameControll::gameControll.get();
        ASSERT_NE(gc, nullptr);
        gc->lose();
        // Gives the lose window a second to appear before its button is looked up.
        seconds(1.0f);
        eng::GameObject* button = eng::GameObject::find("Canvas_HUD/LOSE_window/Fail_frame/REVIVE_Button");
        ASSERT_NE(button, nullptr) << "the lose window offers the ad";
        // Presses the button component directly, without going through a touch at a screen
        // position.
        button->getComponent<eng::Button>()->press();
    }
};

TEST_F(BootServices, TheBootSceneCreatesTheLoaderTheCatalogueAndTheRunLongServices) {
    ASSERT_TRUE(eng::SceneManager::loadSceneNow("boot"));
    frames(2);
    ASSERT_TRUE(LevelBuilder::levelBuilder);
    EXPECT_TRUE(eng::GameObject::find("GoogleSheetToJson"));
    EXPECT_TRUE(eng::findObjectOfType<LoadScene>());
    EXPECT_EQ(LevelBuilder::levelBuilder->getId(8, 71), 57);

    EXPECT_TRUE(MaxAds::maxAds);
    ASSERT_NE(OrvikSDKManager::Instance(), nullptr);
    EXPECT_TRUE(OrvikSDKManager::Instance()->androidClass) << "the bridge opened the SDK's class";
    EXPECT_NE(SimulatedPublisherSdk::current(), nullptr) << "the desktop runs the simulated SDK";
    EXPECT_TRUE(TimerForAds::_isInitialized);
    ASSERT_NE(music(), nullptr);
    EXPECT_TRUE(music()->isPlaying());
    // Matches only the start of the track name, so whichever Music_ track was chosen passes.
    EXPECT_TRUE(eng::Debug::contains("music: Music_"));
}

struct LevelAudio {
    int level;
    const char* scene;
    const char* ambience;
};

TEST_F(BootServices, TheServicesSurviveTheLevelsAndEachLevelHasMusicAndItsAmbience) {
    bootInto(1, 1, "level_1");
    // Kept for comparing identity: equal pointers after each load show that the services were
    // carried over and not replaced by new ones of the same type.
    MaxAds* ads = MaxAds::maxAds.get();
    OrvikSDKManager* bridge = OrvikSDKManager::Instance();
    SoundBackGround* background = eng::findObjectOfType<SoundBackGround>();
    ASSERT_TRUE(ads && bridge && background);

    for (const LevelAudio& l : {LevelAudio{1, "level_1", "City_Ambience_day"}, LevelAudio{2, "level_2", "City_Ambience_day"},
                                LevelAudio{3, "level_3", "City_Ambience_night"}}) {
        // The first round finds level_1 already active from the boot and checks it as it stands;
        // the other two load their scene directly.
        if (eng::SceneManager::activeSceneName() != l.scene) {
            // The first two levels expect the same ambience clip, so the audio state is reset
            // before each load to keep a start from level_1 from counting for level_2.
            eng::World::get().system<eng::AudioSystem>()->reset();
            ASSERT_TRUE(eng::SceneManager::loadSceneNow(l.scene));
        }
        frames(3);
        EXPECT_EQ(MaxAds::maxAds.get(), ads) << l.scene;
        EXPECT_EQ(OrvikSDKManager::Instance(), bridge) << l.scene;
        // A second instance would mean that a level load had added another music object beside the
        // surviving one.
        EXPECT_EQ(eng::findObjectsOfType<SoundBackGround>().size(), 1u) << l.scene;
        ASSERT_NE(music(), nullptr) << l.scene;
        EXPECT_TRUE(music()->isPlaying()) << l.scene;
        EXPECT_TRUE(started(l.ambience)) << l.scene << " plays " << l.ambience;
        GameControll* gc = GameControll::gameControll.get();
        ASSERT_NE(gc, nullptr);
        EXPECT_EQ(gc->backGraundMusic.get(), music()) << l.scene << ": the level finds the music";
    }
}

TEST_F(BootServices, ARewardedAdInADeveloperBuildReplaysTheLevelAtOnce) {
    bootInto(1, 2, "level_2");
    // Switched only after the boot, which needs the release setting for its offline tables. The ad
    // button is pressed later, so it sees a developer build.
    eng::Platform::setDebugBuild(true);
    // Used only for comparison with the current pointer and never dereferenced, since the reload
    // replaces the object it points to.
    const GameControll* lost = GameControll::gameControll.get();
    loseAndWatchTheAd();
    EXPECT_FALSE(eng::Debug::contains("no ad facade"));
    // The loop also ends if the pointer is briefly null between two scenes. The five frames after
    // it let the new level settle, and the null check then requires a real controller.
    for (int i = 0; i < 300 && GameControll::gameControll.get() == lost; ++i) frames(1);
    frames(5);
    GameControll* again = GameControll::gameControll.get();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, lost) << "the level was loaded again";
    EXPECT_EQ(eng::SceneManager::activeSceneName(), "level_2");
    // The controller holds its hero under a more general type, so the cast confirms the kind
    // before its health state is asked for.
    auto* hero = dynamic_cast<HeroController*>(again->hero.get());
    ASSERT_NE(hero, nullptr);
    EXPECT_FALSE(hero->HeroDead());
    EXPECT_EQ(SimulatedPublisherSdk::current()->overlay(SimulatedAdOverlay::Kind::Reward), nullptr) << "no video";
}

TEST_F(BootServices, ARewardedAdInAReleaseBuildShowsTheVideoMutedAndPaysAfterIt) {
    bootInto(1, 2, "level_2");
    // Full volume is confirmed first, so the zero measured during the video can be put down to the
    // ad.
    ASSERT_FLOAT_EQ(eng::AudioListener::volume(), 1.0f);
    const GameControll* lost = GameControll::gameControll.get();
    loseAndWatchTheAd();
    frames(2);
    SimulatedPublisherSdk* sdk = SimulatedPublisherSdk::current();
    ASSERT_NE(sdk, nullptr);
    EXPECT_NE(sdk->overlay(SimulatedAdOverlay::Kind::Reward), nullptr) << "the video is on screen";
    EXPECT_FLOAT_EQ(eng::AudioListener::volume(), 0.0f) << "the game is silent during the video";
    // Two seconds into the video the old controller must still be in place; a payment made on the
    // press would already have replaced it.
    seconds(2);
    EXPECT_EQ(GameControll::gameControll.get(), lost) << "nothing is paid before the video ends";

    // Allows up to 900 more frames, 15 s at 60 a second, for the video to finish and the level to
    // reload.
    for (int i = 0; i < 900 && GameControll::gameControll.get() == lost; ++i) frames(1);
    frames(5);
    EXPECT_NE(GameControll::gameControll.get(), lost) << "the replay came after the video";
    // The SDK pointer was taken before the reload and is used again here, so this check relies on
    // the SDK living longer than the level.
    EXPECT_EQ(sdk->overlay(SimulatedAdOverlay::Kind::Reward), nullptr);
    EXPECT_FLOAT_EQ(eng::AudioListener::volume(), 1.0f) << "the music is back";
}

}  // namespace
