// The shipped boot scene: what it holds, and the first-start notices a
// player goes through once before the first level.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/config/GoogleSheetToJson.h"
#include "game/core/LevelBuilder.h"
#include "game/core/LoadScene.h"
#include "game/core/SaveFile.h"
#include "game/protection/UIAgeTips.h"
#include "game/protection/UserInfo.h"
#include "support/EngineTest.h"
#include "support/UiTap.h"

namespace {

// Loads the boot scene in a release build, lets simulated time pass, and checks which panel is
// visible, what the preferences and save hold, and which scene is active. The helpers look panels
// up under the UserInfo object, and taps on their buttons move the start-up sequence on. What a
// test writes beforehand decides its path: a FirstPlay of 1 skips the notices, and the saved level
// picks the scene that follows. Preferences and saves must therefore be written before the load,
// except where a change during the wait is the point.
class ShippedBootSceneTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        eng::Platform::setDebugBuild(false);  // offline tables, no downloads
    }
    // The configuration loader's tables are statics; leave none behind.
    void TearDown() override {
        GoogleSheetToJson::clearTables();
        test::EngineTest::TearDown();
        eng::Platform::setDebugBuild(true);
    }
    // The path is relative to the UserInfo object. Without that object the result is null, which
    // shown() turns into false.
    eng::GameObject* startScreen(const char* path) const {
        eng::GameObject* info = eng::GameObject::find("UserInfo");
        return info ? info->findChild(path) : nullptr;
    }
    bool shown(const char* path) const {
        eng::GameObject* g = startScreen(path);
        return g && g->activeInHierarchy();
    }
    std::string scene() const { return eng::SceneManager::activeSceneName(); }
};

TEST_F(ShippedBootSceneTest, HoldsTheConfigurationLoaderTheCatalogueAndTheBootLoader) {
    ASSERT_TRUE(eng::SceneManager::loadSceneNow("boot"));
    ASSERT_TRUE(LevelBuilder::levelBuilder);
    EXPECT_TRUE(eng::GameObject::find("GoogleSheetToJson"));
    EXPECT_TRUE(eng::findObjectOfType<LoadScene>());
    // The lookup yields an optional, so a catalogue with no entry for contract 8, level 71 fails
    // here just as a wrong id does.
    EXPECT_EQ(LevelBuilder::levelBuilder->getId(8, 71), 57);
    EXPECT_TRUE(eng::findObjectOfType<UserInfo>());
    EXPECT_TRUE(UIAgeTips::instance);
}

TEST_F(ShippedBootSceneTest, TheFirstStartShowsTheNoticesInOrderAndTheGameWaitsForThem) {
    ASSERT_TRUE(eng::SceneManager::loadSceneNow("boot"));
    frames(2);
    EXPECT_TRUE(shown("Jiankang")) << "the health-gaming advice comes first";
    seconds(1.2f);
    EXPECT_FALSE(shown("Jiankang"));
    ASSERT_TRUE(shown("Shiming"));
    // Five seconds is well beyond the roughly two in which a returning player reaches level_1, so
    // still being in boot shows that the open panel holds the game back.
    seconds(5);
    EXPECT_EQ(scene(), "boot") << "the boot waits for the player";
    ASSERT_TRUE(test::tapUi(startScreen("Shiming/Panel/Shiming_OK")));
    ASSERT_TRUE(shown("UserPanel"));
    ASSERT_TRUE(test::tapUi(startScreen("UserPanel/Panel/READ_Button")));
    EXPECT_FALSE(eng::Platform::openedUrls().empty()) << "the agreement opens in the browser";
    ASSERT_TRUE(test::tapUi(startScreen("UserPanel/Panel/AGREE_Button")));
    ASSERT_TRUE(shown("Permissions"));
    // Agreeing alone does not mark the first start as done: FirstPlay is still 0 here and is found
    // at 1 only after the permission tap.
    EXPECT_EQ(eng::PlayerPrefs::getInt("FirstPlay"), 0);
    ASSERT_TRUE(test::tapUi(startScreen("Permissions/Panel/PERMISSION_OK")));
    EXPECT_EQ(eng::PlayerPrefs::getInt("Permissions"), 1);
    seconds(2.5f);
    EXPECT_EQ(eng::PlayerPrefs::getInt("FirstPlay"), 1);
    seconds(1);
    EXPECT_EQ(scene(), "level_1");
}

TEST_F(ShippedBootSceneTest, ALaterStartShowsOnlyTheAdviceAndGoesStraightOn) {
    eng::PlayerPrefs::setInt("FirstPlay", 1);
    ASSERT_TRUE(eng::SceneManager::loadSceneNow("boot"));
    frames(2);
    EXPECT_TRUE(shown("Jiankang"));
    EXPECT_FALSE(shown("Shiming"));
    EXPECT_FALSE(shown("UserPanel"));
    seconds(2);
    EXPECT_TRUE(eng::Debug::contains("Userinfo ShowUI"));
    EXPECT_EQ(scene(), "level_1");
}

// The level the save names is read, and its prefabs loaded, while the boot
// waits; only the wait's end makes it the scene.
TEST_F(ShippedBootSceneTest, TheSavedLevelIsReadDuringTheWaitAndTakesOverOnlyAfterIt) {
    eng::PlayerPrefs::setInt("FirstPlay", 1);
    ASSERT_TRUE(eng::SceneManager::loadSceneNow("boot"));
    frames(1);
    // Taken by value, as a baseline that later loads cannot alter. The single frame before it
    // leaves the prefabs of the boot scene itself in the count.
    const std::set<std::string> boot = eng::Resources::loadedPrefabs();
    std::vector<std::string> built;
    int token = 0;
    // The address of the token identifies this listener for removal. The callback writes to a
    // local vector, so it has to be removed before the test returns.
    eng::SceneManager::sceneLoaded().add(&token, [&](const std::string& n) { built.push_back(n); });
    frames(3);
    const std::set<std::string> ahead = eng::Resources::loadedPrefabs();
    EXPECT_GT(ahead.size(), boot.size()) << "the level's prefabs are loaded during the wait";
    // Brackets the end of the wait. With four frames already run, about 0.07 s at 60 a second,
    // this stops roughly 0.13 s short of it, and the 0.3 s step below ends about 0.17 s past it.
    seconds(LoadScene::kBootWait - 0.2f);
    EXPECT_EQ(scene(), "boot");
    EXPECT_TRUE(built.empty());
    seconds(0.3f);
    eng::SceneManager::sceneLoaded().remove(&token);
    EXPECT_EQ(scene(), "level_1");
    // Exactly one entry means that reading ahead raised no sceneLoaded event of its own and that
    // the level was built once.
    EXPECT_EQ(built, (std::vector<std::string>{"level_1"}));
}

// A save that names another level by the end of the wait gets that level;
// the one read ahead is never built.
TEST_F(ShippedBootSceneTest, ASaveChangedDuringTheWaitStartsTheLevelItNamesThen) {
    eng::PlayerPrefs::setInt("FirstPlay", 1);
    ASSERT_TRUE(eng::SceneManager::loadSceneNow("boot"));
    ASSERT_TRUE(LevelBuilder::levelBuilder);
    const std::optional<int> second = LevelBuilder::levelBuilder->getId(1, 2);
    ASSERT_TRUE(second);
    const std::string wanted = LevelBuilder::sceneName(*second);
    // If both levels shared a scene, the checks below would pass even when the changed save was
    // ignored.
    ASSERT_NE(wanted, "level_1");
    std::vector<std::string> built;
    int token = 0;
    eng::SceneManager::sceneLoaded().add(&token, [&](const std::string& n) { built.push_back(n); });
    frames(5);  // level 1 is being read ahead
    // Reads the record and changes one field, so the level is the only difference from the save
    // the boot started with.
    Save s = SaveFile::read();
    s.currLevel = 2;
    ASSERT_TRUE(SaveFile::write(s));
    seconds(LoadScene::kBootWait + 0.5f);
    eng::SceneManager::sceneLoaded().remove(&token);
    EXPECT_EQ(scene(), wanted);
    EXPECT_EQ(built, (std::vector<std::string>{wanted}));
}

TEST_F(ShippedBootSceneTest, DecliningTheAgreementEndsTheGameAndKeepsTheSave) {
    Save saved;
    saved.money = 1234;
    ASSERT_TRUE(SaveFile::write(saved));
    ASSERT_TRUE(eng::SceneManager::loadSceneNow("boot"));
    seconds(1.2f);
    ASSERT_TRUE(test::tapUi(startScreen("Shiming/Panel/Shiming_OK")));
    ASSERT_TRUE(test::tapUi(startScreen("UserPanel/Panel/QUIT_Button")));
    // Quitting is only recorded as a request, so the test keeps running and can still inspect the
    // save and the preferences.
    EXPECT_TRUE(eng::World::get().quitRequested());
    EXPECT_EQ(SaveFile::read().money, 1234);
    EXPECT_EQ(eng::PlayerPrefs::getInt("FirstPlay"), 0) << "asked again on the next start";
}

}  // namespace
