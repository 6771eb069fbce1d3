#pragma once
// A named object in the world: tag, layer, active flag, a transform and an
// ordered list of components. Created, cloned and destroyed through World.
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace eng {

class Component;
class Transform;
using MessageArgTag = int;

class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(const std::string& t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() const { return *transform_; }
    int scene() const { return scene_; }
    bool isAsset() const { return isAsset_; }
    // The content file this object's tree was built from ("prefab/UI/HUD"),
    // on the root of that tree only; copies keep it.
    const std::string& contentSource() const { return source_; }
    void setContentSource(std::string source) { source_ = std::move(source); }
    bool destroyed() const { return destroyed_; }

    // Adds a component; on an active object it is awoken and enabled at once.
    template <class T, class... A>
    T* addComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    Component* addComponent(std::unique_ptr<Component> c) { return attach(std::move(c)); }
    // By registered type name; nullptr (and a log line) for an unknown type.
    Component* addComponentByName(const std::string& typeName);

    // Look-ups by type run every frame on the same objects; the answer (found
    // or not) is remembered per type until the component list changes.
    template <class T> T* getComponent() const {
        const void* key = &typeKey<T>;
        for (const auto& [k, p] : typeCache_)
            if (k == key) return static_cast<T*>(p);
        T* found = nullptr;
        for (auto& c : components_)
            if (auto p = dynamic_cast<T*>(c.get())) {
                found = p;
                break;
            }
        typeCache_.emplace_back(key, static_cast<void*>(found));
        return found;
    }
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        if (!getComponent<T>()) return out;  // remembered: most objects have none
        for (auto& c : components_)
            if (auto p = dynamic_cast<T*>(c.get())) out.push_back(p);
        return out;
    }
    // Self first, then children depth first; inactive objects only when asked.
    template <class T> T* getComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        walk(includeInactive, [&](const GameObject& g) {
            if (!found) found = g.getComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        getComponentsInChildren(out, includeInactive);
        return out;
    }
    // The same into a list the caller keeps, so its room is reused.
    template <class T> void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        walk(includeInactive, [&](const GameObject& g) {
            if (!g.getComponent<T>()) return true;  // remembered: most objects have none
            for (auto& c : g.components_)
                if (auto p = dynamic_cast<T*>(c.get())) out.push_back(p);
            return true;
        });
    }
    // Self first, then each parent up to the root.
    template <class T> T* getComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parentObject())
            if (auto p = g->getComponent<T>()) return p;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    GameObject* parentObject() const;
    // A descendant by name path ("Fail_frame/REVIVE_Button"), or nullptr.
    GameObject* findChild(const std::string& path) const;

    // Scene-wide look-ups over active objects of the loaded scenes.
    static GameObject* find(const std::string& name);
    static GameObject* findWithTag(const std::string& tag);
    static std::vector<GameObject*> findGameObjectsWithTag(const std::string& tag);

private:
    friend class World;
    friend class TransformSwap;
    friend class Transform;
    Component* attach(std::unique_ptr<Component> c);
    // Every change to components_ goes with this.
    void componentsChanged() { typeCache_.clear(); }
    // One distinct address per type (writable, so never folded with another).
    template <class T> static inline char typeKey = 0;
    template <class F> void walk(bool includeInactive, F&& f) const;
    template <class F> bool walkImpl(bool includeInactive, F& f) const;

    std::string name_;
    std::string tag_ = "Untagged";
    std::string source_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool isAsset_ = false;
    bool destroyed_ = false;
    bool suspended_ = false;  // being built; hooks wait until the build ends
    int scene_ = -1;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    // getComponent's answers: a per-type key and the component, or nullptr.
    mutable std::vector<std::pair<const void*, void*>> typeCache_;
    size_t worldIndex_ = size_t(-1);
    unsigned lives_ = 0;  // respawns from a pool so far
};

}  // namespace eng

// The walk templates need Transform; they are defined at the end of Transform.h.
#include "engine/core/Transform.h"
