#pragma once
// The running world: every object, the scenes they belong to, the frame
// loop, destruction, sequences and the engine systems.
//
// Frame: input, pending starts, physics steps (fixedUpdate, step sequences,
// systems' fixedStep), update, frame sequences, systems' update, lateUpdate,
// destruction, systems' lateUpdate (the UI is meshed there, so an object
// destroyed during the frame is not in its picture), end-of-frame
// destruction, scene loading.
#include <memory>
#include <string>
#include <typeindex>
#include <map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Scheduler.h"
#include "engine/core/System.h"

namespace eng {

class Component;
class Transform;

struct Scene {
    int id = -1;
    std::string name;
    std::vector<Transform*> roots;
    bool loaded = false;
};

class World {
public:
    static World& get();

    // Destroys every object and scene and resets time and input; the systems
    // are created anew. Tests call it between cases.
    void reset();
    // One frame with this much unscaled time passed.
    void step(float unscaledDelta);
    void stepFrames(int frames, float unscaledDelta = 1.0f / 60.0f);
    void stepSeconds(float seconds, float unscaledDelta = 1.0f / 60.0f);

    // Objects.
    GameObject* createObject(const std::string& name, Transform* parent = nullptr);
    GameObject* createAsset(const std::string& name, Transform* parent = nullptr);
    void destroy(Object* obj, float delaySeconds = 0);
    void destroyImmediate(Object* obj);
    void dontDestroyOnLoad(GameObject* obj);
    size_t objectCount() const { return objects_.size(); }
    // For pools of copies (ObjectPool). The object is switched off after the
    // delay, in the end-of-frame pass and order a timed destroy would have
    // had; a respawn before then cancels it.
    void deactivateLater(GameObject& go, float delaySeconds);
    // An inactive object back in play as a new copy would come: at the pose,
    // last among its siblings, its components last in the update order and
    // started again (awake is not called again). With switchOn false it stays
    // switched off, as an inactive new copy is, until its owner switches it on.
    void respawn(GameObject& go, const Vec3& position, const Quat& rotation, bool switchOn = true);

    // While building (content, clones), hooks wait; endBuild activates the roots.
    void beginBuild();
    void endBuild(const std::vector<GameObject*>& roots);
    bool building() const { return buildDepth_ > 0; }

    // Scenes.
    int createScene(const std::string& name);
    Scene* scene(int id);
    Scene* findScene(const std::string& name);
    int activeScene() const { return activeScene_; }
    void setActiveScene(int id) { activeScene_ = id; }
    int survivorScene() const { return survivorScene_; }
    std::vector<Transform*>& rootsOf(int sceneId);
    // Destroys every object of the scene and forgets it.
    void unloadScene(int id);
    std::vector<int> sceneIds() const;

    Scheduler& scheduler() { return scheduler_; }
    template <class T> T* system() const {
        for (auto& s : systems_)
            if (auto p = dynamic_cast<T*>(s.get())) return p;
        return nullptr;
    }
    void notifySceneLoaded(int sceneId);

    // Every active object of loaded scenes, roots in order, depth first.
    template <class F> void forEachActive(F&& f, bool includeInactive = false);
    bool quitRequested() const { return quit_; }
    void requestQuit() { quit_ = true; }

private:
    // The objects' own calls land here: GameObject::setActive and attach,
    // Transform::setParent, Component::setEnabled.
    friend class GameObject;
    friend class Transform;
    friend class Component;
    void reparent(Transform& t, Transform* parent);
    void attached(Component& c);
    void setActive(GameObject& go, bool active);
    void setEnabled(Component& c, bool enabled);

    World();
    void createSystems();
    GameObject* newObject(const std::string& name);
    void runPendingStarts();
    void fixedSteps();
    void runUpdates(int phase);
    void destroyDue();
    void endOfFrame();
    void activateTree(GameObject& go, bool parentActive);
    void deactivateTree(GameObject& go);
    void awakeAndEnable(Component& c);
    void disableComponent(Component& c);
    void destroyObjectNow(GameObject& go);
    void destroyComponentNow(Component& c);
    void addToScene(GameObject& go, int scene, Transform* parent);
    void queueStart(Component& c);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    // The update order, one list per phase (fixed, update, late): every woken
    // component joins all three at the end and leaves a phase's list once its
    // type turns out to have nothing to do there, so a frame walks only the
    // components that work in it. Left places are nullptr until the frame's end.
    std::vector<Component*> phaseLists_[3];
    bool phaseListsDirty_ = false;
    void enlist(Component& c);
    void delist(Component& c);
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<Component>> startsNow_;  // the starts being run
    struct PendingDestroy {
        Object* obj;
        std::weak_ptr<void> token;
        double due;
        bool deactivate = false;  // a pooled copy's release: switched off, not destroyed
        unsigned life = 0;        // of that copy, when released
    };
    std::vector<PendingDestroy> destroyQueue_;
    std::vector<PendingDestroy> timedDestroys_;
    std::vector<PendingDestroy> destroyNow_;  // the end of frame's working list
    std::map<int, Scene> scenes_;
    int nextSceneId_ = 1;
    int activeScene_ = 0;
    int survivorScene_ = 0;
    int buildDepth_ = 0;
    Scheduler scheduler_;
    std::vector<std::unique_ptr<System>> systems_;
    bool quit_ = false;
};

template <class F> void World::forEachActive(F&& f, bool includeInactive) {
    std::vector<int> ids = sceneIds();
    for (int id : ids) {
        auto roots = rootsOf(id);
        for (Transform* t : roots) t->gameObject().walk(includeInactive, [&](const GameObject& g) {
            f(const_cast<GameObject&>(g));
            return true;
        });
    }
}

// Short forms used throughout the game.
GameObject* createObject(const std::string& name, Transform* parent = nullptr);
void destroy(Object* obj, float delaySeconds = 0);
inline void destroy(Object& obj, float delaySeconds = 0) { destroy(&obj, delaySeconds); }
void destroyImmediate(Object* obj);
void dontDestroyOnLoad(GameObject* obj);

template <class T> T* findObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    World::get().forEachActive([&](GameObject& g) {
        if (!found) found = g.getComponent<T>();
    }, includeInactive);
    return found;
}
template <class T> std::vector<T*> findObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    World::get().forEachActive([&](GameObject& g) {
        if (!g.getComponent<T>()) return;  // remembered: most objects have none
        for (auto& c : g.components())
            if (auto p = dynamic_cast<T*>(c.get())) out.push_back(p);
    }, includeInactive);
    return out;
}

}  // namespace eng
