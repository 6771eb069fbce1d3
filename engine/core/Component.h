#pragma once
// Base of everything attached to a game object. Hooks are empty by default;
// the world calls them in this order: awake (on creation, or on first
// activation), onEnable, start (once, before the first update), then each
// frame fixedUpdate (per physics step), update, lateUpdate; onDisable and
// onDestroy at the end.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace eng {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *go_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool compareTag(const std::string& tag) const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T> T* getComponent() const;
    template <class T> std::vector<T*> getComponents() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* getComponentInParent() const;

    // Sequences run only while the owner's object is active; starting one on
    // an inactive object logs and returns 0.
    SequenceId startSequence(Task task);
    void stopSequence(SequenceId id);
    void stopAllSequences();
    bool isSequenceRunning(SequenceId id) const;

    // The registered type name, or "" for an unregistered type.
    std::string typeName() const;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    // The empty defaults note that the type has nothing to do in that phase,
    // so the world stops calling it there (an override must not call these).
    virtual void update() { emptyPhases_ |= kNoUpdate; }
    virtual void fixedUpdate() { emptyPhases_ |= kNoFixedUpdate; }
    virtual void lateUpdate() { emptyPhases_ |= kNoLateUpdate; }
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // Contacts, each physics step after the simulation: enters first, then
    // stays (pairs still touching since an earlier step), then exits.
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionStay(const Collision&) {}
    // Another component of this object was added or the object's parent changed.
    virtual void onTransformParentChanged() {}

private:
    friend class GameObject;
    friend class World;
    friend class TransformSwap;
    GameObject* go_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // onEnable ran and onDisable has not
    bool destroyed_ = false;
    bool startQueued_ = false;
    // Where it stands in the world's call list of each phase (fixed, update, late).
    size_t phaseIndex_[3] = {size_t(-1), size_t(-1), size_t(-1)};
    static constexpr unsigned char kNoUpdate = 1, kNoFixedUpdate = 2, kNoLateUpdate = 4;
    unsigned char emptyPhases_ = 0;
};

}  // namespace eng

#include "engine/core/GameObject.h"

namespace eng {
template <class T> T* Component::getComponent() const { return go_->getComponent<T>(); }
template <class T> std::vector<T*> Component::getComponents() const { return go_->getComponents<T>(); }
template <class T> T* Component::getComponentInChildren(bool inc) const { return go_->getComponentInChildren<T>(inc); }
template <class T> std::vector<T*> Component::getComponentsInChildren(bool inc) const {
    return go_->getComponentsInChildren<T>(inc);
}
template <class T> T* Component::getComponentInParent() const { return go_->getComponentInParent<T>(); }
}  // namespace eng
