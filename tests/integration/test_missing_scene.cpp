// A save that points at a level whose scene is not in the game yet (a later
// contract, an older build's content) still starts a playable level of the
// shipped campaign, and the record keeps its place.
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/GameControll.h"
#include "game/core/Save.h"
#include "game/core/SaveFile.h"
#include "support/EngineTest.h"

namespace {

class MissingScene : public test::EngineTest {};

TEST_F(MissingScene, ASaveInALaterContractStartsTheLastShippedLevel) {
    Save s;
    s.currConstact = 8;
    s.currLevel = 71;  // the last boss, scene level_57
    ASSERT_TRUE(SaveFile::write(s));
    eng::PlayerPrefs::setInt("FirstPlay", 1);  // a returning player: no start-up notices
    ASSERT_FALSE(eng::SceneManager::sceneExists("level_57")) << "pick a level that is not shipped yet";
    ASSERT_TRUE(eng::SceneManager::loadSceneNow("boot"));
    seconds(3);

    const std::string scene = eng::SceneManager::activeSceneName();
    EXPECT_EQ(scene.rfind("level_", 0), 0u) << scene;
    EXPECT_TRUE(eng::Debug::contains("Scene 'level_57' is not in the game yet; playing '" + scene + "' instead"));
    GameControll* gc = GameControll::gameControll.get();
    ASSERT_NE(gc, nullptr) << "a level is running";
    EXPECT_GT(gc->BanditAll(), 0) << "with someone to shoot";

    Save after = SaveFile::read();
    EXPECT_EQ(after.currConstact, 8);
    EXPECT_EQ(after.currLevel, 71);
}

}  // namespace
