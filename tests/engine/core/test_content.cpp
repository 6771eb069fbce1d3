// The content contract: a look-up that misses in content logs one line naming
// the file, the object path and what was missing; optional look-ups and
// non-strict runs stay quiet.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Content.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "support/EngineTest.h"

namespace {

using eng::Content;

// Each test gets its own temporary content directory holding one prefab and one scene, with that
// scene already loaded. Misses are counted by the "content: " text in the debug log.
class ContentContract : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        content_ = test::makeTempDir("content");
        std::filesystem::create_directories(content_ + "/scenes");
        std::filesystem::create_directories(content_ + "/prefab/UI");
        // The directory must be set before the scene is loaded, because both the scene and the
        // prefab it refers to are found through it.
        eng::Resources::setContentDir(content_);
        test::writeFile(content_ + "/prefab/UI/Panel.prefab.json",
                        R"({"name":"Panel","children":[{"name":"Window","children":[{"name":"Title"}]}]})");
        // The scene has one object written in place and one made from the prefab under a new name,
        // so messages can be checked for both origins.
        test::writeFile(content_ + "/scenes/town.scene.json",
                        R"({"objects":[{"name":"Level","children":[{"name":"enemy"}]},
                                       {"prefab":"prefab/UI/Panel","name":"HUD"}]})");
        ASSERT_TRUE(eng::SceneManager::loadSceneNow("town"));
    }
    void TearDown() override {
        // Strictness is global, so it is put back here even if a test failed after turning it off;
        // otherwise later tests would see no misses logged.
        Content::setStrict(true);
        EngineTest::TearDown();
    }
    static size_t misses() { return eng::Debug::count("content: "); }
    std::string content_;
};

TEST_F(ContentContract, AMissNamesTheFileTheObjectPathAndWhatIsMissing) {
    eng::GameObject* window = eng::GameObject::find("HUD/Window");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Content::child(*window, "Title"), window->findChild("Title"));
    EXPECT_EQ(misses(), 0u);

    EXPECT_EQ(Content::child(*window, "Health"), nullptr);
    // An object from a prefab is reported by the prefab file plus the scene it stands in, and its
    // path uses the scene's name for it, HUD, not Panel.
    EXPECT_TRUE(eng::Debug::contains("content: prefab/UI/Panel in town: HUD/Window: no child 'Health'"));

    eng::GameObject* level = eng::GameObject::find("Level");
    EXPECT_EQ(Content::child(*level, "enemy/cops_helper"), nullptr);
    // Level comes straight from the scene, so only the scene is named. The message repeats the
    // whole path that was asked for, although its first step, enemy, does exist.
    EXPECT_TRUE(eng::Debug::contains("content: scene town: Level: no child 'enemy/cops_helper'"));
}

// One kind of look-up: miss runs it and returns true when nothing was found, and line is the text
// expected after the file and object path.
struct Lookup {
    const char* what;
    bool (*miss)(eng::GameObject& at);
    const char* line;
};

// The lambdas capture nothing, so they convert to the plain function pointer in Lookup. To cover
// another kind of look-up, add a row.
const Lookup kLookups[] = {
    {"scene object", [](eng::GameObject& at) { return Content::find(&at, "soundBack") == nullptr; },
     "no object 'soundBack' in the scene"},
    {"tag", [](eng::GameObject& at) { return Content::findWithTag(&at, "MainCamera") == nullptr; },
     "no object tagged 'MainCamera' in the scene"},
    {"prefab", [](eng::GameObject& at) { return Content::prefab(&at, "VFX/Shell") == nullptr; },
     "no prefab 'VFX/Shell'"},
    {"component", [](eng::GameObject& at) { return Content::component<eng::World>(at, "World") == nullptr; },
     "no component World"},
};

TEST_F(ContentContract, EveryKindOfLookupReportsItsMissOnce) {
    eng::GameObject* level = eng::GameObject::find("Level");
    for (const Lookup& l : kLookups) {
        // Clearing the log for each row keeps lines from earlier rows out of the count below.
        eng::Debug::clear();
        EXPECT_TRUE(l.miss(*level)) << l.what;
        // The same miss is made twice on purpose: both calls must return null, but only the first
        // may log.
        EXPECT_TRUE(l.miss(*level)) << l.what;
        EXPECT_EQ(eng::Debug::count(std::string("content: scene town: Level: ") + l.line), 1u)
            << l.what << ": one line however often the code asks";
    }
}

TEST_F(ContentContract, OptionalLookupsAndNonStrictRunsStayQuiet) {
    eng::GameObject* level = eng::GameObject::find("Level");
    EXPECT_EQ(Content::child(*level, "enemy/cops_helper", Content::optional), nullptr);
    EXPECT_EQ(Content::find(level, "soundBack", Content::optional), nullptr);
    EXPECT_EQ(Content::prefab(level, "VFX/Shell", Content::optional), nullptr);
    EXPECT_EQ(misses(), 0u);

    // With strictness off, even a plain look-up, without the optional flag, returns null and logs
    // nothing.
    Content::setStrict(false);
    EXPECT_EQ(Content::child(*level, "Health"), nullptr);
    EXPECT_EQ(misses(), 0u);
}

// The copy is made in code, not by the scene, yet its miss must still name the prefab file. So the
// source name has to travel from the template to the instance, while the object path shows the new
// name Panel(Clone).
TEST_F(ContentContract, CopiesOfAPrefabKeepItsFileName) {
    eng::GameObject* tmpl = eng::Resources::loadPrefab("prefab/UI/Panel");
    ASSERT_NE(tmpl, nullptr);
    EXPECT_EQ(tmpl->contentSource(), "prefab/UI/Panel");
    eng::GameObject* copy = eng::instantiate(*tmpl);
    EXPECT_EQ(Content::child(*copy, "Window/Button"), nullptr);
    EXPECT_TRUE(eng::Debug::contains("content: prefab/UI/Panel in town: Panel(Clone): no child 'Window/Button'"));
}

}  // namespace
