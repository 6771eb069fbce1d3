/*
 * Builds a throwaway content folder, points the engine's resources at it and starts a live level
 * catalogue before each test. SetUp copies in the few real files needed, writes the scenes, enters
 * "start" and instantiates the catalogue prefab, after which catalogue() can dereference the
 * static pointer. Tests shape the folder through addScene and removeScene, so deleting a scene
 * file is how they make a level missing. TearDown hands the resources back to the real content and
 * deletes the folder.
 */
#pragma once
// A content folder holding the real catalogue and fader content and an
// empty scene for every scene the catalogue names, so tests can load any of
// them quickly; the catalogue is created in a scene "start".
#include <filesystem>
#include <string>

#include "engine/core/ContentLoader.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "game/core/LevelBuilder.h"
#include "support/EngineTest.h"

namespace test {

namespace fs = std::filesystem;

class CatalogueTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        content_ = makeTempDir("content");
        fs::create_directories(content_ + "/prefab/Engine");
        fs::create_directories(content_ + "/scenes");
        fs::create_directories(content_ + "/anim");
        for (const char* file : {"prefab/Engine/AllLevelGuilder.prefab.json", "prefab/Fade.prefab.json",
                                 "anim/Fade.controller.json"})
            fs::copy_file(std::string(MARKSMAN_CONTENT_DIR) + "/" + file, content_ + "/" + file);
        for (int i = 1; i <= 57; ++i) addScene("level_" + std::to_string(i));
        for (int i = 1; i <= 14; ++i) addScene("level_shop_" + std::to_string(i));
        addScene("level_CHESTS");
        addScene("level_LOOTBOX");
        addScene("start");
        // Dropped before the folder changes, so that a prefab cached by an earlier test is not
        // served in place of this folder's copy.
        eng::Resources::clearCache();
        eng::Resources::setContentDir(content_);
        ASSERT_TRUE(eng::SceneManager::loadSceneNow("start"));
        eng::GameObject* prefab = eng::Resources::loadPrefab("prefab/Engine/AllLevelGuilder");
        ASSERT_TRUE(prefab);
        eng::instantiate(*prefab);
        ASSERT_TRUE(LevelBuilder::levelBuilder);
    }
    void TearDown() override {
        EngineTest::TearDown();
        eng::Resources::clearCache();
        eng::Resources::setContentDir(MARKSMAN_CONTENT_DIR);
        // With an error code remove_all reports failure instead of throwing, so a folder that
        // cannot be deleted does not fail the test.
        std::error_code ec;
        fs::remove_all(content_, ec);
    }
    void addScene(const std::string& name, const std::string& body = "{\"objects\": []}") {
        writeFile(content_ + "/scenes/" + name + ".scene.json", body);
    }
    void removeScene(const std::string& name) { fs::remove(content_ + "/scenes/" + name + ".scene.json"); }
    LevelBuilder& catalogue() { return *LevelBuilder::levelBuilder; }

    std::string content_;
};

}  // namespace test
