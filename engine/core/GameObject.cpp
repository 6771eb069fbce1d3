#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace eng {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}
GameObject::~GameObject() {
    // Children are owned by the world and freed with it; only drop our components.
    components_.clear();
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

GameObject* GameObject::find(const std::string& name) {
    // A path ("Canvas/Button") starts at a root object.
    size_t slash = name.find('/');
    GameObject* found = nullptr;
    if (slash != std::string::npos) {
        std::string rootName = name.substr(0, slash);
        std::string rest = name.substr(slash + 1);
        World::get().firstActive([&](GameObject& g) {
            if (g.parentObject() || g.name() != rootName) return false;
            GameObject* c = g.findChild(rest);
            if (c && c->activeInHierarchy()) found = c;
            return found != nullptr;
        });
        return found;
    }
    return World::get().firstActive([&](GameObject& g) { return g.name() == name; });
}

GameObject* GameObject::findWithTag(const std::string& tag) {
    return World::get().firstActive([&](GameObject& g) { return g.tag() == tag; });
}

std::vector<GameObject*> GameObject::findGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    World::get().forEachActive([&](GameObject& g) {
        if (g.tag() == tag) out.push_back(&g);
    });
    return out;
}

}  // namespace eng
