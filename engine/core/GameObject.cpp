#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace eng {

GameObject::GameObject(std::string name) : name_(std::move(name)) {
    // Room for the types an object is usually asked for, taken now rather
    // than at its first look-up in the middle of play.
    typeCache_.reserve(4);
}
GameObject::~GameObject() {
    // Children are owned by the world and freed with it; only drop our components.
    components_.clear();
    componentsChanged();
}

void GameObject::setActive(bool active) { World::get().setActive(*this, active); }

GameObject* GameObject::parentObject() const {
    Transform* p = transform_->parent();
    return p ? &p->gameObject() : nullptr;
}

GameObject* GameObject::findChild(const std::string& path) const {
    Transform* t = transform_->find(path);
    return t ? &t->gameObject() : nullptr;
}

Component* GameObject::addComponentByName(const std::string& typeName) {
    const TypeInfo* info = TypeRegistry::find(typeName);
    if (!info) {
        Debug::logError("Unknown component type '" + typeName + "'");
        return nullptr;
    }
    return attach(info->create());
}

namespace {

// Self first, then children depth first, active objects only, as
// World::forEachActive walks; nullptr when nothing is accepted.
template <class P> GameObject* firstIn(GameObject& go, P& pred) {
    if (!(go.isAsset() ? go.activeSelf() : go.activeInHierarchy())) return nullptr;
    if (pred(go)) return &go;
    for (Transform* child : go.transform().children())
        if (GameObject* found = firstIn(child->gameObject(), pred)) return found;
    return nullptr;
}

// The first active object, in the order of the scenes and their trees, that
// `pred` accepts; the walk stops there (look-ups run every frame).
template <class P> GameObject* firstActive(P&& pred) {
    World& world = World::get();
    for (int id : world.sceneIds()) {
        // The predicates only read names and tags: the list cannot change under the walk.
        const std::vector<Transform*>& roots = world.rootsOf(id);
        for (Transform* t : roots)
            if (GameObject* found = firstIn(t->gameObject(), pred)) return found;
    }
    return nullptr;
}

}  // namespace

GameObject* GameObject::find(const std::string& name) {
    // A path ("Canvas/Button") starts at a root object.
    size_t slash = name.find('/');
    if (slash != std::string::npos) {
        std::string rootName = name.substr(0, slash);
        std::string rest = name.substr(slash + 1);
        GameObject* found = nullptr;
        firstActive([&](const GameObject& g) {
            if (g.parentObject() || g.name() != rootName) return false;
            GameObject* c = g.findChild(rest);
            if (c && c->activeInHierarchy()) found = c;
            return found != nullptr;
        });
        return found;
    }
    return firstActive([&](const GameObject& g) { return g.name() == name; });
}

GameObject* GameObject::findWithTag(const std::string& tag) {
    return firstActive([&](const GameObject& g) { return g.tag() == tag; });
}

std::vector<GameObject*> GameObject::findGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    World::get().forEachActive([&](GameObject& g) {
        if (g.tag() == tag) out.push_back(&g);
    });
    return out;
}

}  // namespace eng
