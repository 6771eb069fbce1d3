#pragma once
// Builds objects from content files and copies objects (instantiate).
//
// An object in a file:
//   { "name": "Door", "tag": "door", "layer": 0, "active": true,
//     "position": [0,0,0], "rotation": [0,90,0], "scale": [1,1,1],
//     "transform": { "type": "RectTransform", ...fields },   // optional
//     "components": [ { "type": "Rotator", "enabled": true, "speed": 30 } ],
//     "children": [ ... ] }
// or a prefab with overrides:
//   { "prefab": "prefab/Fade", "name": "...", "position": [...],
//     "set": { "Child/Path": { "Rotator": { "speed": 10 } } },
//     "components": [...], "children": [...] }
// A scene file: { "settings": {...}, "objects": [ ... ] }.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/ContentValue.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace eng {

class ContentLoader {
public:
    // A prefab template; nullptr and one log line naming file, object and field on error.
    static GameObject* loadPrefabFile(const std::string& file);
    // Builds the scene file's objects into the active scene without
    // activating them; on error logs, removes what it built and returns false.
    // `failedPrefab`: a template loadScenePrefabs could not load, taken as
    // missing without trying (and logging) again.
    static bool buildScene(const std::string& file, const Json& doc, std::vector<GameObject*>& roots, std::string* error,
                           const std::string* failedPrefab = nullptr);
    // Loads the templates of the prefabs a scene file places, in the order the
    // build meets them, up to the first that cannot be loaded (answered) or
    // anything the build would stop at.
    // `parsedAhead`: prefab files already read and parsed (parsePrefabFiles),
    // by file; the templates built from them are taken out of it.
    static std::optional<std::string> loadScenePrefabs(const Json& doc, std::map<std::string, Json>* parsedAhead = nullptr);
    // Reads and parses the prefab files a scene file places, and those they
    // place in turn, by file. Touches no engine state: any thread may call it.
    // Files that cannot be read or parsed are left out (loading them later
    // says why), and so are the prefabs in `loaded` (templates there already).
    static std::map<std::string, Json> parsePrefabFiles(const Json& doc, const std::set<std::string>& loaded);
    // Builds one object tree from JSON into the active scene and activates it.
    static GameObject* buildObject(const std::string& file, const Json& object, Transform* parent, std::string* error);
};

// Copies an object with its children and registered fields; references
// inside the copy point into the copy. The copy is awoken at once if active.
GameObject* instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject* instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);
// The same, but the copy starts inactive (nothing is awoken until activated).
GameObject* instantiateInactive(const GameObject& original, Transform* parent = nullptr);
// A copy of the component's object; answers the copy's matching component.
template <class T> T* instantiate(const T& component, Transform* parent = nullptr) {
    GameObject* go = instantiate(component.gameObject(), parent);
    return go ? go->getComponent<T>() : nullptr;
}
template <class T>
T* instantiate(const T& component, const Vec3& position, const Quat& rotation, Transform* parent = nullptr) {
    GameObject* go = instantiate(component.gameObject(), position, rotation, parent);
    return go ? go->getComponent<T>() : nullptr;
}

}  // namespace eng
