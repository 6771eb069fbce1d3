// A save that points at a level whose scene is not in the game yet (a later
// contract, an older build's content) still starts a playable level of the
// shipped campaign that plays the same part (a boss for a boss), and the
// record keeps its place.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/actors/Boss.h"
#include "game/core/GameControll.h"
#include "game/core/GameSetting.h"
#include "game/core/LevelBuilder.h"
#include "game/core/Save.h"
#include "game/core/SaveFile.h"
#include "support/EngineTest.h"

namespace {

class MissingScene : public test::EngineTest {};

struct Slot {
    int contract, level;
    std::string scene;
    bool boss;
};

// The last level of the campaign whose scene is not shipped, if any.
std::optional<Slot> lastMissingLevel() {
    const LevelBuilder* catalogue = LevelBuilder::levelBuilder.get();
    if (!catalogue) return std::nullopt;
    for (int c = GameSetting::MaxLevelContracts; c >= 1; --c) {
        const int first = LevelBuilder::getFirstLvlInContract(c), count = catalogue->levelCount(c);
        for (int p = count; p >= 1; --p) {
            std::optional<int> id = catalogue->getId(c, first + p - 1);
            if (!id || *id < 0 || eng::SceneManager::sceneExists(LevelBuilder::sceneName(*id))) continue;
            return Slot{c, first + p - 1, LevelBuilder::sceneName(*id), p == count};
        }
    }
    return std::nullopt;
}

TEST_F(MissingScene, ASaveAtALevelNotShippedStartsAShippedLevelOfTheSamePart) {
    ASSERT_TRUE(eng::SceneManager::loadSceneNow("level_1"));  // for the catalogue
    std::optional<Slot> slot = lastMissingLevel();
    if (!slot) GTEST_SKIP() << "every level of the campaign is shipped";
    Save s;
    s.currConstact = slot->contract;
    s.currLevel = slot->level;
    ASSERT_TRUE(SaveFile::write(s));
    eng::PlayerPrefs::setInt("FirstPlay", 1);  // a returning player: no start-up notices
    eng::Debug::clear();
    ASSERT_TRUE(eng::SceneManager::loadSceneNow("boot"));
    seconds(3);

    const std::string scene = eng::SceneManager::activeSceneName();
    EXPECT_EQ(scene.rfind("level_", 0), 0u) << scene;
    EXPECT_TRUE(eng::Debug::contains("Scene '" + slot->scene + "' is not in the game yet; playing '" + scene +
                                     "' instead"));
    GameControll* gc = GameControll::gameControll.get();
    ASSERT_NE(gc, nullptr) << "a level is running";
    EXPECT_GT(gc->BanditAll(), 0) << "with someone to shoot";
    eng::GameObject* enemy = eng::GameObject::find("Level_objects")->findChild("enemy");
    ASSERT_TRUE(enemy);
    EXPECT_EQ(!enemy->getComponentsInChildren<Boss>().empty(), slot->boss) << slot->scene << " -> " << scene;

    Save after = SaveFile::read();
    EXPECT_EQ(after.currConstact, slot->contract);
    EXPECT_EQ(after.currLevel, slot->level);
}

}  // namespace
