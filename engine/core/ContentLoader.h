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
    static bool buildScene(const std::string& file, const Json& doc, std::vector<GameObject*>& roots, std::string* error);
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
