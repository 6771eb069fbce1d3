#pragma once
// Look-ups into shipped content (child paths, scene objects, tags, prefabs,
// resources, components content must carry). Names are the contract between
// content and code, so in strict mode (tests, developer builds) a miss logs
// one line "content: <file> in <scene>: <object path>: <what is missing>".
// A look-up that may legitimately miss says so with Content::optional and
// stays quiet.
//
//   GameObject* bar = Content::child(hud, "SHOT_window/Health");
//   GameObject* vamp = Content::child(hud, "SHOT_window/Vampire", Content::optional);
//   if (Content::strict()) ...;  Content::missing(&go, "no state 'reload'");
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"

namespace eng {

class Content {
public:
    struct Optional {};
    static constexpr Optional optional{};

    static void setStrict(bool on);
    static bool strict();
    // Forgets which misses were reported (World::reset calls it).
    static void reset();

    // Where an object comes from: "prefab/UI/HUD in level_1: HUD(Clone)/SHOT_window".
    // Without an object: the active scene.
    static std::string where(const GameObject* go);
    // Reports a miss at the object once per place and miss (strict mode only).
    static void missing(const GameObject* at, const std::string& what);

    // A descendant by name path.
    static GameObject* child(const GameObject& from, const std::string& path);
    static GameObject* child(const GameObject& from, const std::string& path, Optional);
    // An active object of the loaded scenes by name (or root-based path); `asker` names the looker.
    static GameObject* find(const GameObject* asker, const std::string& name);
    static GameObject* find(const GameObject* asker, const std::string& name, Optional);
    static GameObject* findWithTag(const GameObject* asker, const std::string& tag);
    static GameObject* findWithTag(const GameObject* asker, const std::string& tag, Optional);
    // A prefab template by resource path.
    static GameObject* prefab(const GameObject* asker, const std::string& path);
    static GameObject* prefab(const GameObject* asker, const std::string& path, Optional);
    // A typed resource (sound, animator graph, texture) by path.
    template <class T> static std::shared_ptr<T> load(const GameObject* asker, const std::string& path) {
        std::shared_ptr<T> r = Resources::load<T>(path);
        if (!r) missing(asker, "no resource '" + path + "'");
        return r;
    }
    // A component the content must put on the object.
    template <class T> static T* component(const GameObject& on, const char* typeName) {
        T* c = on.getComponent<T>();
        if (!c) missing(&on, std::string("no component ") + typeName);
        return c;
    }
    // The same on the child at the path.
    template <class T> static T* childComponent(const GameObject& from, const std::string& path, const char* typeName) {
        GameObject* g = child(from, path);
        return g ? component<T>(*g, typeName) : nullptr;
    }
};

}  // namespace eng
