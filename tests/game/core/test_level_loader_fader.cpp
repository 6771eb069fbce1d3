// Leaving a scene through the fader (cover, load, uncover, gone) and the
// boot load, driven by the real Fade prefab and its animation events.
#include "CatalogueTest.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Image.h"
#include "game/core/LevelLoaderFader.h"
#include "game/core/LoadScene.h"
#include "game/config/GoogleSheetToJson.h"
#include "game/core/SaveFile.h"

namespace {

using test::CatalogueTest;

class FaderTest : public CatalogueTest {
protected:
    // Returns null if the prefab cannot be loaded or lacks the component, so callers assert before
    // they use it. The fader starts out idle; loadNextSceen sets it going.
    LevelLoaderFader* makeFader() {
        eng::GameObject* prefab = eng::Resources::loadPrefab("prefab/Fade");
        if (!prefab) return nullptr;
        eng::GameObject* go = eng::instantiate(*prefab);
        return go ? go->getComponent<LevelLoaderFader>() : nullptr;
    }
    // The alpha of the image on the object "Window": 0 is clear and 1 fully covered. The result is
    // -1 when there is no such object or image, which is how a test sees that the curtain has been
    // removed.
    float curtain() {
        eng::GameObject* w = eng::GameObject::find("Window");
        eng::Image* img = w ? w->getComponent<eng::Image>() : nullptr;
        return img ? img->color.a : -1;
    }

    struct Trip {
        std::string sceneBefore;
        float alphaAtSwitch = -1;   // how covered the screen was when the scene changed
        float maxAlpha = 0;
        bool faderGone = false;
    };
    // Frame by frame until the fader is gone (at most 3 seconds).
    Trip travel() {
        Trip t;
        // Taken when travel() is called, so it has to run before the switch; a scene that had
        // already changed would never be noticed.
        t.sceneBefore = eng::SceneManager::activeSceneName();
        for (int i = 0; i < 180; ++i) {
            frames(1);
            // Checked before the curtain is read, because curtain() gives -1 once the fader is
            // gone. Running out of frames leaves faderGone false.
            if (!eng::findObjectOfType<LevelLoaderFader>()) {
                t.faderGone = true;
                break;
            }
            t.maxAlpha = std::max(t.maxAlpha, curtain());
            // The negative start value doubles as "not seen yet", so the alpha is taken on the
            // first frame that shows the new scene and not overwritten later.
            if (t.alphaAtSwitch < 0 && eng::SceneManager::activeSceneName() != t.sceneBefore)
                t.alphaAtSwitch = curtain();
        }
        return t;
    }
};

TEST_F(FaderTest, CoversTheScreenLoadsTheNextLevelUncoversAndGoes) {
    LevelLoaderFader* fader = makeFader();
    ASSERT_TRUE(fader);
    EXPECT_EQ(curtain(), 0.0f);
    // The level comes before the contract here, the reverse of the catalogue's own methods: level
    // 12 of contract 3, which is level_10. The two flags ask for the next scene and for a restart.
    fader->loadNextSceen(12, 3, true, false);
    frames(10);
    // Ten frames in, the curtain must be part of the way, which shows a gradual fade and not a
    // jump.
    EXPECT_GT(curtain(), 0.1f);
    EXPECT_LT(curtain(), 0.9f);
    EXPECT_EQ(eng::SceneManager::activeSceneName(), "start");  // still covering

    Trip t = travel();
    EXPECT_EQ(eng::SceneManager::activeSceneName(), "level_10");
    // The load must wait for the cover to finish, or the player would see the scenes swap. An
    // alpha still at -1 would fail here too.
    EXPECT_GE(t.alphaAtSwitch, 0.95f);
    EXPECT_TRUE(t.faderGone);
    EXPECT_TRUE(LevelBuilder::levelBuilder);  // the catalogue lives on
}

struct Leave {
    const char* name;
    std::string startScene;
    int level, contract;
    bool restart;
    int keyCount;
    bool lootBoxNext;
    std::string expected;
    friend void PrintTo(const Leave& c, std::ostream* os) { *os << c.name; }
};

class FaderChoiceTest : public FaderTest, public ::testing::WithParamInterface<Leave> {};

// The record is written before the fader is made, because the fader reads it on creation; keys or
// a loot box saved later would not affect the choice.
TEST_P(FaderChoiceTest, LoadsTheSceneTheRecordCallsFor) {
    const Leave& c = GetParam();
    ASSERT_TRUE(eng::SceneManager::loadSceneNow(c.startScene));
    Save s;
    s.keyCount = c.keyCount;
    s.lootBoxLoadNextStage = c.lootBoxNext;
    ASSERT_TRUE(SaveFile::write(s));

    LevelLoaderFader* fader = makeFader();  // reads the record now
    ASSERT_TRUE(fader);
    // Exactly one of the two flags is set: a restart is not also a request for the next scene.
    fader->loadNextSceen(c.level, c.contract, !c.restart, c.restart);
    Trip t = travel();
    EXPECT_TRUE(t.faderGone);
    EXPECT_EQ(eng::SceneManager::activeSceneName(), c.expected);
}

// "RestartSameScene" holds three keys and a pending loot box, yet stays on level_7, so a restart
// ignores both. In "OutOfRangeFallsBack", level 5 lies past the end of contract 1 and leads to
// that contract's first level.
INSTANTIATE_TEST_SUITE_P(
    Scenes, FaderChoiceTest,
    ::testing::Values(Leave{"NextLevel", "level_5", 6, 2, false, 0, false, "level_shop_1"},
                      Leave{"ChestRoomWithThreeKeys", "level_5", 6, 2, false, 3, false, "level_CHESTS"},
                      Leave{"LootBoxAfterBoss", "level_9", 12, 3, false, 0, true, "level_LOOTBOX"},
                      Leave{"LootBoxOverChestRoom", "level_9", 12, 3, false, 3, true, "level_LOOTBOX"},
                      Leave{"RestartSameScene", "level_7", 8, 2, true, 3, true, "level_7"},
                      Leave{"OutOfRangeFallsBack", "level_4", 5, 1, false, 0, false, "level_1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FaderTest, TheFallbackLevelReachesTheSaveFile) {
    LevelLoaderFader* fader = makeFader();
    ASSERT_TRUE(fader);
    // Contract 1 ends at level 4, so level 5 is out of range and the first level takes its place.
    fader->loadNextSceen(5, 1, true, false);
    travel();
    EXPECT_EQ(SaveFile::read().currLevel, 1);
    EXPECT_TRUE(eng::Debug::contains("WARNING --- IndexOutOfRangeException: currConstact=1 currLevel=5"));
}

// Level 28 of contract 4 is level_23, an ordinary level, so the one before it, level_22, plays.
TEST_F(FaderTest, AMissingSceneIsLoggedAndTheNearestLevelBeforeItPlays) {
    removeScene("level_23");
    LevelLoaderFader* fader = makeFader();
    ASSERT_TRUE(fader);
    fader->loadNextSceen(28, 4, true, false);
    Trip t = travel();
    EXPECT_EQ(eng::SceneManager::activeSceneName(), "level_22");
    EXPECT_TRUE(eng::Debug::contains("Scene 'level_23' is not in the game yet; playing 'level_22' instead"));
    EXPECT_TRUE(t.faderGone);
    EXPECT_EQ(curtain(), -1);  // uncovered and removed
}

// With nothing to load, the fader still has to finish and remove itself, or the player would be
// left behind a covered screen.
TEST_F(FaderTest, WithoutAnyLevelSceneTheGameStaysWhereItIs) {
    for (int i = 1; i <= 57; ++i) removeScene("level_" + std::to_string(i));
    LevelLoaderFader* fader = makeFader();
    ASSERT_TRUE(fader);
    fader->loadNextSceen(28, 4, true, false);
    Trip t = travel();
    EXPECT_EQ(eng::SceneManager::activeSceneName(), "start");
    EXPECT_TRUE(eng::Debug::contains("Scene 'level_23' is not in the game yet; staying on 'start'"));
    EXPECT_TRUE(t.faderGone);
}

// A boot scene of the catalogue and the boot loader alone.
class BootTest : public CatalogueTest {
protected:
    void SetUp() override {
        // The base set-up comes first because it creates the folder that addScene writes into.
        CatalogueTest::SetUp();
        addScene("boot", R"({"objects": [
            {"name": "AllLevelGuilder", "prefab": "prefab/Engine/AllLevelGuilder"},
            {"name": "LoadScene", "components": [{"type": "LoadScene"}]}]})");
    }
};

// With haveFile false no record is written, so contract and level only describe the defaults the
// game is expected to start from.
struct Boot {
    const char* name;
    bool haveFile;
    int contract, level;
    bool music;
    std::string expected;
    friend void PrintTo(const Boot& c, std::ostream* os) { *os << c.name; }
};

class BootLoadTest : public BootTest, public ::testing::WithParamInterface<Boot> {};

// Pins the boot delay between two moments: after about 1.2 seconds the boot scene is still active
// and the volume untouched, and 0.3 seconds later both the level and the sound switch have taken
// effect.
TEST_P(BootLoadTest, WaitsThenLoadsTheSavedLevelWithTheSoundSwitchApplied) {
    const Boot& c = GetParam();
    if (c.haveFile) {
        Save s;
        s.currConstact = c.contract;
        s.currLevel = c.level;
        s.musucEnable = c.music;
        ASSERT_TRUE(SaveFile::write(s));
    }
    // Half volume is neither of the two possible results, 0 and 1, so any change made by the boot
    // loader shows.
    eng::AudioListener::setVolume(0.5f);
    ASSERT_TRUE(eng::SceneManager::loadSceneNow("boot"));
    frames(1);
    EXPECT_EQ(eng::Time::targetFrameRate(), 60);
    seconds(1.2f);
    EXPECT_EQ(eng::SceneManager::activeSceneName(), "boot");
    EXPECT_EQ(eng::AudioListener::volume(), 0.5f);
    seconds(0.3f);
    EXPECT_EQ(eng::SceneManager::activeSceneName(), c.expected);
    EXPECT_EQ(eng::AudioListener::volume(), c.music ? 1.0f : 0.0f);
}

// "LoopedContract" also has music off and so checks the silent case. In "OutOfRange", level 40 is
// not in contract 2, which covers 5 to 11, so level_5 is loaded.
INSTANTIATE_TEST_SUITE_P(Saves, BootLoadTest,
                         ::testing::Values(Boot{"FirstStart", false, 1, 1, true, "level_1"},
                                           Boot{"LoopedContract", true, 9, 72, false, "level_10"},
                                           Boot{"OutOfRange", true, 2, 40, true, "level_5"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The corrected level is saved as well as played, so the next start finds a level that belongs to
// its contract.
TEST_F(BootTest, TheOutOfRangeFallbackIsWrittenToTheFile) {
    Save s;
    s.currConstact = 2;
    s.currLevel = 40;
    ASSERT_TRUE(SaveFile::write(s));
    ASSERT_TRUE(eng::SceneManager::loadSceneNow("boot"));
    seconds(1.5f);
    EXPECT_EQ(SaveFile::read().currLevel, 5);
}

// No record is written, so the game starts from its defaults at level_1. Nothing comes before that
// level, and the search goes forward to level_2.
TEST_F(BootTest, AMissingLevelStartsTheNearestOneThereIs) {
    removeScene("level_1");
    ASSERT_TRUE(eng::SceneManager::loadSceneNow("boot"));
    seconds(2);
    EXPECT_EQ(eng::SceneManager::activeSceneName(), "level_2");
    EXPECT_TRUE(eng::Debug::contains("Scene 'level_1' is not in the game yet; playing 'level_2' instead"));
}

}  // namespace
