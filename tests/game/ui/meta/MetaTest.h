#pragma once
// A meta screen as shipped: the real scene loaded headless from a stored
// record, touches through the event system, and the scene the fader goes
// to afterwards.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/config/GoogleSheetToJson.h"
#include "game/core/SaveFile.h"
#include "support/EngineTest.h"

namespace test {

class MetaTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::Screen::setSize(1280, 720);
        GoogleSheetToJson::fillMissingFromOffline();
        eng::SceneManager::sceneLoaded().add(this, [this](const std::string& name) { loads.push_back(name); });
    }
    void TearDown() override {
        eng::SceneManager::sceneLoaded().remove(this);
        EngineTest::TearDown();
    }

    // Stores the record and opens the scene on it.
    void open(const std::string& scene, const Save& record) {
        ASSERT_TRUE(SaveFile::write(record));
        loads.clear();
        ASSERT_TRUE(eng::SceneManager::loadSceneNow(scene)) << scene;
        frames(2);
    }

    static eng::GameObject* find(const std::string& path) {
        size_t slash = path.find('/');
        eng::GameObject* root = eng::GameObject::find(path.substr(0, slash));
        if (!root || slash == std::string::npos) return root;
        return root->findChild(path.substr(slash + 1));
    }
    static bool shown(const std::string& path) {
        eng::GameObject* g = find(path);
        return g && g->activeInHierarchy();
    }
    static std::string text(const std::string& path) {
        eng::GameObject* g = find(path);
        auto* t = g ? g->getComponent<eng::Text>() : nullptr;
        return t ? t->text : "<no text at " + path + ">";
    }
    static bool interactable(const std::string& path) {
        eng::GameObject* g = find(path);
        auto* s = g ? g->getComponent<eng::Selectable>() : nullptr;
        return s && s->isInteractable();
    }
    // A finger down and up on the centre of a UI element.
    void tap(const std::string& path) {
        eng::GameObject* g = find(path);
        ASSERT_TRUE(g && g->activeInHierarchy()) << path << " is not on screen";
        auto* rt = dynamic_cast<eng::RectTransform*>(&g->transform());
        ASSERT_TRUE(rt) << path;
        eng::Input::pressTouch(0, rt->screenRect().center());
        frames(1);
        eng::Input::releaseTouch(0);
        frames(1);
    }
    // Steps until the fader loaded another scene; its name, or "" after `limit` frames.
    std::string nextScene(int limit = 300) {
        const size_t before = loads.size();
        for (int i = 0; i < limit && loads.size() == before; ++i) frames(1);
        return loads.size() > before ? loads.back() : std::string();
    }
    bool logHas(const std::string& fragment) const {
        for (const std::string& line : eng::Debug::lines())
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> loads;
};

}  // namespace test
