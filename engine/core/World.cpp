/*
 * Owns the scenes, objects and systems and drives them through every frame. step() advances the
 * clock, then runs starts, physics steps, updates, late updates and destruction in a fixed order.
 * New components are woken and enabled by attached() or activateTree(), while their start() waits
 * in a queue for runPendingStarts(). Destruction has two stages: callbacks run and the object
 * expires at once, but its memory stays in a graveyard until endOfFrame(), so a method still
 * running on it can finish. Callbacks may change the lists being walked, hence the index loops,
 * copies and swapped lists.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Check.h"
#include "engine/core/Content.h"
#include "engine/core/Debug.h"
#include "engine/core/Input.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace eng {

namespace {
// Factories are registered by static initialisers in other source files, whose order is not
// defined; a local static exists by the first call, whichever comes first.
std::vector<SystemFactory>& systemFactories() {
    static std::vector<SystemFactory> f;
    return f;
}
enum Phase { kFixed, kUpdate, kLate };
}  // namespace

bool registerSystemFactory(SystemFactory factory) {
    systemFactories().push_back(std::move(factory));
    // The value only gives ENG_REGISTER_SYSTEM something to initialise its static with.
    return true;
}

World& World::get() {
    static World w;
    return w;
}

World::World() {
    survivorScene_ = createScene("DontDestroyOnLoad");
    activeScene_ = createScene("Untitled");
    createSystems();
}

// A system's constructor must not call World::get(): the first time, the static world is itself
// still being constructed.
void World::createSystems() {
    systems_.clear();
    for (auto& f : systemFactories()) systems_.push_back(f());
    // The stable sort keeps systems of equal order() in the order they were registered.
    std::stable_sort(systems_.begin(), systems_.end(), [](auto& a, auto& b) { return a->order() < b->order(); });
}

void World::reset() {
    SceneManager::reset();
    Content::reset();
    Check::reset();
    // Systems are reset before the objects go but replaced only at the end, so they still exist
    // while onDisable() and onDestroy() run.
    for (auto& s : systems_) s->reset();
    // The ids are copied first because unloadScene() erases from the map they come from.
    std::vector<int> ids = sceneIds();
    for (int id : ids) unloadScene(id);
    // Assets hang under -1, outside the scene map, so the loop above doesn't reach them.
    unloadScene(-1);
    scheduler_.clear();
    Resources::clearCache();
    objects_.clear();
    graveyard_.clear();
    componentGraveyard_.clear();
    for (auto& list : phaseLists_) list.clear();
    phaseListsDirty_ = false;
    pendingStarts_.clear();
    destroyQueue_.clear();
    timedDestroys_.clear();
    scenes_.clear();
    nextSceneId_ = 1;
    buildDepth_ = 0;
    quit_ = false;
    Time::clock().reset();
    Input::reset();
    survivorScene_ = createScene("DontDestroyOnLoad");
    activeScene_ = createScene("Untitled");
    createSystems();
}

// ---- frame loop -------------------------------------------------------------

void World::step(float dt) {
    auto& c = Time::clock();
    c.frameCount++;
    c.unscaledDeltaTime = dt;
    c.unscaledTime += dt;
    // The cap comes before the scale: with the default limit of 1/3 s and scale 1, a 2 s stall
    // moves the game on by 1/3 s, about 17 physics steps instead of 100. Unscaled time still
    // counts the full 2 s.
    float scaled = std::min(dt, c.maximumDeltaTime) * c.timeScale;
    c.deltaTime = scaled;
    c.time += scaled;

    Input::beginFrame();
    runPendingStarts();
    fixedSteps();
    // Physics steps may have created or enabled components, and a component has to start before
    // its first update().
    runPendingStarts();
    runUpdates(kUpdate);
    scheduler_.resumeFramePhase();
    for (auto& s : systems_) s->update(scaled);
    runUpdates(kLate);
    // Before the systems' lateUpdate(), so they don't see objects whose destruction was due this
    // frame.
    destroyDue();
    for (auto& s : systems_) s->lateUpdate(scaled);
    endOfFrame();
    // Comes last, when none of the loops over components or systems is running.
    SceneManager::processPending();
}

void World::stepFrames(int frames, float dt) {
    for (int i = 0; i < frames && !quit_; ++i) step(dt);
}

void World::stepSeconds(float seconds, float dt) {
    // Rounds to the nearest whole frame: 0.1 s at 0.016 s is 6.25, so 6 frames. Even a tiny span
    // runs one.
    int frames = int(seconds / dt + 0.5f);
    stepFrames(std::max(frames, 1), dt);
}

void World::fixedSteps() {
    auto& c = Time::clock();
    const double eps = 1e-7;
    // Game time not yet covered by physics is left for later frames: a 0.05 s frame with a 0.02 s
    // step runs two steps and carries 0.01 s over. The small margin lets a step run when rounding
    // leaves the difference just short of it.
    while (c.time - c.fixedTime >= c.fixedDeltaTime - eps) {
        // From here until it is cleared, Time::deltaTime() and Time::time() answer with the fixed
        // values.
        c.inFixedStep = true;
        c.fixedTime += c.fixedDeltaTime;
        scheduler_.beginFixedStep();
        runUpdates(kFixed);
        scheduler_.resumeFixedPhase();
        for (auto& s : systems_) s->fixedStep(c.fixedDeltaTime);
        c.inFixedStep = false;
    }
}

// Goes round until the queue is empty, so a component enabled by another's start() is started in
// the same call.
void World::runPendingStarts() {
    // startsNow_ and the queue trade their room, as the destroy lists do.
    while (!pendingStarts_.empty()) {
        std::vector<Ref<Component>>& list = startsNow_;
        list.clear();
        list.swap(pendingStarts_);
        for (auto& r : list) {
            Component* c = r.get();
            if (!c) continue;
            // Cleared even if the start is then skipped; otherwise a component that is off now
            // could not be queued again when it is enabled.
            c->startQueued_ = false;
            if (c->started_ || c->destroyed_) continue;
            if (!c->enabled_ || !c->go_->activeInHierarchy_) continue;
            // Set before the call, so that switching the component off and on inside start()
            // doesn't queue a second one.
            c->started_ = true;
            c->start();
        }
    }
    startsNow_.clear();
}

void World::runUpdates(int phase) {
    const unsigned char empty = phase == kFixed    ? Component::kNoFixedUpdate
                                : phase == kUpdate ? Component::kNoUpdate
                                                   : Component::kNoLateUpdate;
    std::vector<Component*>& list = phaseLists_[phase];
    // The size is read again each turn because an update may wake components that join the end.
    // Those are passed over in this run, as they have not started yet.
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (!c || !c->started_ || !c->enabled_ || c->destroyed_ || !c->go_->activeInHierarchy_) continue;
        switch (phase) {
            case kFixed: c->fixedUpdate(); break;
            case kUpdate: c->update(); break;
            default: c->lateUpdate(); break;
        }
        // The empty default ran: the type has nothing to do in this phase.
        // (A component destroyed meanwhile has already left the list.)
        if (i < list.size() && list[i] == c && (c->emptyPhases_ & empty)) {
            list[i] = nullptr;
            c->phaseIndex_[phase] = size_t(-1);
            phaseListsDirty_ = true;
        }
    }
}

// Appends to the list of each phase not yet known to be empty for this component. The slot is
// remembered so that delist() needs no search.
void World::enlist(Component& c) {
    static constexpr unsigned char kEmpty[3] = {Component::kNoFixedUpdate, Component::kNoUpdate, Component::kNoLateUpdate};
    for (int p = 0; p < 3; ++p) {
        if (c.emptyPhases_ & kEmpty[p]) continue;
        c.phaseIndex_[p] = phaseLists_[p].size();
        phaseLists_[p].push_back(&c);
    }
}

// Leaves a null in the slot instead of erasing it, because runUpdates() may be walking this very
// list and other components hold indices into it. endOfFrame() closes the gaps.
void World::delist(Component& c) {
    for (int p = 0; p < 3; ++p) {
        const size_t i = c.phaseIndex_[p];
        if (i < phaseLists_[p].size() && phaseLists_[p][i] == &c) {
            phaseLists_[p][i] = nullptr;
            phaseListsDirty_ = true;
        }
        c.phaseIndex_[p] = size_t(-1);
    }
}

// Empties the immediate queue first, going round again because an onDestroy() may queue more, then
// takes the timed entries that are due.
void World::destroyDue() {
    // The lists trade their room back and forth instead of allocating a new one each frame.
    while (!destroyQueue_.empty()) {
        destroyNow_.clear();
        destroyNow_.swap(destroyQueue_);
        // An object can be queued twice, or go with its parent before its turn; the token is
        // tested before the pointer is used.
        for (auto& d : destroyNow_)
            if (!d.token.expired()) destroyImmediate(d.obj);
    }
    destroyNow_.clear();
    if (!timedDestroys_.empty()) {
        double now = Time::clock().time;
        // Those still waiting keep their order; the due ones go in theirs.
        size_t kept = 0;
        // Packs the waiting entries in place. With due times 5, 2 and 7 at time 3, the 5 stays in
        // slot 0, the 2 moves to destroyNow_ and the 7 moves down to slot 1. Entries whose object
        // is already gone are taken out too, and skipped below.
        for (size_t i = 0; i < timedDestroys_.size(); ++i) {
            PendingDestroy& d = timedDestroys_[i];
            if (d.due > now && !d.token.expired()) {
                if (i != kept) timedDestroys_[kept] = std::move(d);
                ++kept;
            } else {
                destroyNow_.push_back(std::move(d));
            }
        }
        timedDestroys_.erase(timedDestroys_.begin() + std::ptrdiff_t(kept), timedDestroys_.end());
        // Runs only once timedDestroys_ is settled, since callbacks may add new timed entries to
        // it.
        for (auto& d : destroyNow_) {
            if (d.token.expired()) continue;
            if (!d.deactivate) {
                destroyImmediate(d.obj);
            } else if (auto* go = static_cast<GameObject*>(d.obj); go->lives_ == d.life) {
                // The life count has to match: an object that respawn() has brought back since the
                // request keeps running.
                go->setActive(false);
            }
        }
        destroyNow_.clear();
    }
}

void World::endOfFrame() {
    destroyDue();
    // Packed here, outside any phase loop. The removal keeps the order of the rest, so the update
    // order doesn't change, and each slot number is then written anew.
    if (phaseListsDirty_) {
        for (int p = 0; p < 3; ++p) {
            std::vector<Component*>& list = phaseLists_[p];
            list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
            for (size_t i = 0; i < list.size(); ++i) list[i]->phaseIndex_[p] = i;
        }
        phaseListsDirty_ = false;
    }
    // Frees what was destroyed during the frame. Raw pointers to those objects are dangling from
    // here on.
    graveyard_.clear();
    componentGraveyard_.clear();
}

// ---- objects ----------------------------------------------------------------

GameObject* World::newObject(const std::string& name) {
    auto go = std::make_unique<GameObject>(name);
    GameObject* raw = go.get();
    raw->worldIndex_ = objects_.size();
    objects_.push_back(std::move(go));
    // The transform is put in by hand instead of through attach(), so it is neither woken nor
    // entered in the phase lists.
    auto t = std::make_unique<Transform>();
    t->go_ = raw;
    raw->transform_ = t.get();
    raw->components_.push_back(std::move(t));
    raw->componentsChanged();
    return raw;
}

GameObject* World::createObject(const std::string& name, Transform* parent) {
    GameObject* raw = newObject(name);
    Transform* t = raw->transform_;
    // Marked as already through its start-up, because none of those callbacks is run for a
    // transform.
    t->awoken_ = t->started_ = t->enableCalled_ = true;
    bool parentIsAsset = parent && parent->gameObject().isAsset_;
    if (parentIsAsset) raw->isAsset_ = true;
    // During a build, objects stay suspended: attached() leaves their components asleep until
    // endBuild() wakes the finished tree.
    raw->suspended_ = buildDepth_ > 0 && !raw->isAsset_;
    addToScene(*raw, parent ? parent->gameObject().scene_ : activeScene_, parent);
    // With only a transform so far there is nothing to wake, so the active state can be set
    // directly; components added later go through attached().
    if (!raw->suspended_ && !raw->isAsset_)
        raw->activeInHierarchy_ = parent ? parent->gameObject().activeInHierarchy_ : true;
    return raw;
}

// Goes under scene -1. attached() and setActive() pass assets over, so giving one a component
// doesn't wake it.
GameObject* World::createAsset(const std::string& name, Transform* parent) {
    GameObject* raw = newObject(name);
    raw->isAsset_ = true;
    addToScene(*raw, -1, parent);
    return raw;
}

void World::addToScene(GameObject& go, int sceneId, Transform* parent) {
    go.scene_ = sceneId;
    if (parent) {
        go.transform_->parent_ = parent;
        parent->children_.push_back(go.transform_);
    } else {
        rootsOf(sceneId).push_back(go.transform_);
    }
}

Component* GameObject::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // Must come before attached(), which finds the object through it and may call awake() straight
    // away.
    raw->go_ = this;
    components_.push_back(std::move(c));
    componentsChanged();
    World::get().attached(*raw);
    return raw;
}

void World::attached(Component& c) {
    GameObject& go = *c.go_;
    if (go.isAsset_ || go.suspended_ || go.destroyed_) return;
    if (go.activeInHierarchy_) awakeAndEnable(c);
}

// Runs awake() once, even for a component that is switched off, but onEnable() and the queued
// start wait until both it and its object are active.
void World::awakeAndEnable(Component& c) {
    if (c.destroyed_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        // Entered before awake(), so components that it adds and wakes come later in the update
        // order.
        enlist(c);
        c.awake();
        if (c.destroyed_) return;
    }
    // Tested after awake(), which may have switched the component or its object off, or already
    // caused the onEnable() call.
    if (c.enabled_ && c.go_->activeInHierarchy_ && !c.enableCalled_) {
        c.enableCalled_ = true;
        c.onEnable();
        queueStart(c);
    }
}

void World::queueStart(Component& c) {
    // A component switched off and on again doesn't start twice, unless respawn() has cleared
    // started_.
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    pendingStarts_.emplace_back(&c);
}

// Used when the whole object goes inactive, and it stops the component's sequences too.
// setEnabled(false) calls only onDisable() and leaves them running.
void World::disableComponent(Component& c) {
    if (c.enableCalled_) {
        c.enableCalled_ = false;
        c.onDisable();
    }
    scheduler_.stopAll(&c);
}

void World::setActive(GameObject& go, bool active) {
    if (go.activeSelf_ == active) return;
    go.activeSelf_ = active;
    // The object's own flag is already stored, so endBuild() will take it into account for a
    // suspended one.
    if (go.isAsset_ || go.suspended_ || go.destroyed_) return;
    Transform* p = go.transform_->parent_;
    bool parentActive = p ? p->gameObject().activeInHierarchy_ : true;
    bool now = parentActive && active;
    // Under an inactive parent only the object's own flag changes; the callbacks wait until the
    // parent becomes active.
    if (now == go.activeInHierarchy_) return;
    if (now) activateTree(go, parentActive);
    else deactivateTree(go);
}

void World::activateTree(GameObject& go, bool parentActive) {
    if (go.destroyed_) return;
    go.suspended_ = false;
    bool active = parentActive && go.activeSelf_;
    if (!active || go.activeInHierarchy_) {
        if (!active) {
            // Children of an inactive object stay inactive but are no longer waiting on a build.
            std::vector<Transform*> kids = go.transform_->children_;
            for (Transform* k : kids) activateTree(k->gameObject(), false);
        }
        return;
    }
    // Set before the components wake, because awakeAndEnable() tests it.
    go.activeInHierarchy_ = true;
    // An awake() may attach more components, so the size is read each turn. Those were already
    // woken by attached(), and the flags keep them from being woken twice.
    for (size_t i = 0; i < go.components_.size(); ++i) {
        Component* c = go.components_[i].get();
        if (c == go.transform_) continue;
        awakeAndEnable(*c);
        // A callback may have switched the object off or destroyed it; going on would enable
        // components under an inactive object.
        if (!go.activeInHierarchy_ || go.destroyed_) return;
    }
    // A copy, as callbacks may move children about; the parent test below skips those that have
    // left.
    std::vector<Transform*> kids = go.transform_->children_;
    for (Transform* k : kids)
        if (k->parent_ == go.transform_) activateTree(k->gameObject(), true);
}

void World::deactivateTree(GameObject& go) {
    // An inactive object has no active descendants, so the whole branch can be skipped.
    if (!go.activeInHierarchy_) return;
    go.activeInHierarchy_ = false;
    for (size_t i = 0; i < go.components_.size(); ++i) {
        Component* c = go.components_[i].get();
        if (c == go.transform_) continue;
        disableComponent(*c);
    }
    std::vector<Transform*> kids = go.transform_->children_;
    for (Transform* k : kids) deactivateTree(k->gameObject());
}

void World::setEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled) return;
    c.enabled_ = enabled;
    GameObject& go = *c.go_;
    if (go.isAsset_ || go.suspended_ || go.destroyed_ || !go.activeInHierarchy_) return;
    if (enabled) {
        awakeAndEnable(c);
    } else if (c.enableCalled_) {
        c.enableCalled_ = false;
        c.onDisable();
    }
}

void World::beginBuild() { ++buildDepth_; }

// Builds can nest, and an inner one returns without waking anything, so the roots given to the
// outermost call have to cover what the inner builds made.
void World::endBuild(const std::vector<GameObject*>& roots) {
    if (buildDepth_ > 0) --buildDepth_;
    if (buildDepth_ > 0) return;
    for (GameObject* g : roots) {
        if (!g || g->destroyed_ || g->isAsset_) continue;
        Transform* p = g->transform_->parent_;
        bool parentActive = p ? p->gameObject().activeInHierarchy_ : true;
        activateTree(*g, parentActive);
    }
}

void World::destroy(Object* obj, float delay) {
    if (!obj || !obj->alive()) return;
    // The delay counts scaled game time, so it stands still while the time scale is 0. Zero or
    // less waits only for the next destroyDue().
    if (delay > 0) timedDestroys_.push_back({obj, obj->lifeToken(), Time::clock().time + delay});
    else destroyQueue_.push_back({obj, obj->lifeToken(), 0});
}

void World::deactivateLater(GameObject& go, float delay) {
    if (!go.alive()) return;
    timedDestroys_.push_back({&go, go.lifeToken(), Time::clock().time + std::max(delay, 0.0f), true, go.lives_});
}

// Reuses an object that was switched off instead of building a new copy. Nothing happens if it is
// dead, an asset, or still switched on itself.
void World::respawn(GameObject& go, const Vec3& position, const Quat& rotation, bool switchOn) {
    if (!go.alive() || go.isAsset_ || go.activeSelf_) return;
    ++go.lives_;  // releases still pending belong to the last life
    go.transform_->setAsLastSibling();
    // Placed while still inactive, so onEnable() and start() find the new pose.
    go.transform_->setPosition(position);
    go.transform_->setRotation(rotation);
    // As a new copy's components join the update order when they wake.
    go.walk(true, [&](const GameObject& g) {
        for (auto& owned : g.components_) {
            Component* c = owned.get();
            if (c == g.transform_ || !c->awoken_) continue;
            delist(*c);
            enlist(*c);
            // Lets start() run again once the component is enabled; awoken_ stays set, so awake()
            // doesn't.
            c->started_ = false;
        }
        return true;
    });
    if (switchOn) setActive(go, true);
}

void World::destroyImmediate(Object* obj) {
    if (!obj || !obj->alive()) return;
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        destroyObjectNow(*go);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (dynamic_cast<Transform*>(c)) {
            Debug::logError("Destroying a transform is not allowed; destroy its game object instead");
            return;
        }
        destroyComponentNow(*c);
    }
}

void World::destroyObjectNow(GameObject& root) {
    if (root.destroyed_) return;
    // One list's room kept for every destroy; a destroy called from inside
    // this one (an onDestroy) takes its own.
    static std::vector<GameObject*> keptRoom;
    std::vector<GameObject*> tree;
    tree.swap(keptRoom);
    struct GiveBack {
        std::vector<GameObject*>& tree;
        ~GiveBack() {
            tree.clear();
            if (tree.capacity() > keptRoom.capacity()) tree.swap(keptRoom);
        }
    } giveBack{tree};
    // Collected parents first, inactive ones included, before any callback can alter the
    // hierarchy.
    root.walk(true, [&](const GameObject& g) {
        tree.push_back(const_cast<GameObject*>(&g));
        return true;
    });
    // The whole tree is marked before the first callback, so an onDisable() or onDestroy() that
    // tries to destroy or activate an object in it is turned away.
    for (GameObject* g : tree) g->destroyed_ = true;
    for (GameObject* g : tree) {
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->destroyed_) continue;
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                c->onDisable();
            }
            // A component that never woke gets no onDestroy().
            if (c->awoken_ && c != g->transform_) c->onDestroy();
            scheduler_.stopAll(c);
            c->destroyed_ = true;
            delist(*c);
            c->expire();
        }
        g->activeInHierarchy_ = false;
        g->expire();
    }
    // Only the root is unlinked; the links inside the tree stay, since all of it goes to the
    // graveyard together.
    Transform* t = root.transform_;
    auto& siblings = t->parent_ ? t->parent_->children_ : rootsOf(root.scene_);
    siblings.erase(std::remove(siblings.begin(), siblings.end(), t), siblings.end());
    t->parent_ = nullptr;
    Transform::hierarchyChanged();
    for (GameObject* g : tree) {
        // Fills the gap with the last object instead of shifting the rest: removing B from A, B,
        // C, D puts D in slot 1 and sets its index to 1. The order of objects_ therefore means
        // nothing.
        size_t idx = g->worldIndex_;
        if (idx >= objects_.size() || objects_[idx].get() != g) continue;
        graveyard_.push_back(std::move(objects_[idx]));
        if (idx != objects_.size() - 1) {
            objects_[idx] = std::move(objects_.back());
            objects_[idx]->worldIndex_ = idx;
        }
        objects_.pop_back();
    }
}

void World::destroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    GameObject& go = *c.go_;
    if (c.enableCalled_) {
        c.enableCalled_ = false;
        c.onDisable();
    }
    if (c.awoken_) c.onDestroy();
    scheduler_.stopAll(&c);
    c.destroyed_ = true;
    delist(c);
    c.expire();
    for (auto it = go.components_.begin(); it != go.components_.end(); ++it) {
        if (it->get() == &c) {
            // Kept rather than freed, because a component may be destroying itself from inside one
            // of its own methods.
            componentGraveyard_.push_back(std::move(*it));
            go.components_.erase(it);
            go.componentsChanged();
            break;
        }
    }
}

void World::dontDestroyOnLoad(GameObject* obj) {
    if (!obj || obj->isAsset_) return;
    // Scenes list only roots, so the whole tree containing the object moves to the surviving
    // scene.
    Transform* root = obj->transform_->root();
    GameObject& r = root->gameObject();
    if (r.scene_ == survivorScene_) return;
    auto& roots = rootsOf(r.scene_);
    roots.erase(std::remove(roots.begin(), roots.end(), root), roots.end());
    rootsOf(survivorScene_).push_back(root);
    r.walk(true, [&](const GameObject& g) {
        const_cast<GameObject&>(g).scene_ = survivorScene_;
        return true;
    });
}

// Doesn't look for loops; Transform::setParent() refuses them before calling.
void World::reparent(Transform& t, Transform* parent) {
    GameObject& go = t.gameObject();
    // Has to be found before parent_ changes, as the old parent decides which list to leave.
    auto& old = t.parent_ ? t.parent_->children_ : rootsOf(go.scene_);
    old.erase(std::remove(old.begin(), old.end(), &t), old.end());
    t.parent_ = parent;
    Transform::hierarchyChanged();
    if (parent) {
        parent->children_.push_back(&t);
        int scene = parent->gameObject().scene_;
        if (scene != go.scene_)
            go.walk(true, [&](const GameObject& g) {
                const_cast<GameObject&>(g).scene_ = scene;
                return true;
            });
    } else {
        // An object that loses its parent becomes a root of the scene it is already in.
        rootsOf(go.scene_).push_back(&t);
    }
    if (go.isAsset_ || go.suspended_) return;
    bool parentActive = parent ? parent->gameObject().activeInHierarchy_ : true;
    // Moving an active object under an inactive parent switches its tree off, and moving it out
    // again switches it back on, with the usual callbacks.
    bool now = parentActive && go.activeSelf_;
    if (now && !go.activeInHierarchy_) activateTree(go, parentActive);
    else if (!now && go.activeInHierarchy_) deactivateTree(go);
}

// ---- scenes -----------------------------------------------------------------

int World::createScene(const std::string& name) {
    // Ids go up and are not reused until reset() starts them again at 1.
    int id = nextSceneId_++;
    Scene s;
    s.id = id;
    s.name = name;
    s.loaded = true;
    scenes_[id] = std::move(s);
    return id;
}

Scene* World::scene(int id) {
    auto it = scenes_.find(id);
    return it == scenes_.end() ? nullptr : &it->second;
}

Scene* World::findScene(const std::string& name) {
    for (auto& [id, s] : scenes_)
        if (s.name == name) return &s;
    return nullptr;
}

std::vector<Transform*>& World::rootsOf(int sceneId) {
    if (sceneId < 0) {
        static std::vector<Transform*> assets;
        return assets;
    }
    // Indexing adds an empty scene for an id the map doesn't hold, so pass ids that exist.
    return scenes_[sceneId].roots;
}

void World::unloadScene(int id) {
    // A copy, because each destroy removes its root from the original list. The last root goes
    // first, and one already destroyed by a callback is skipped, its memory still being held in
    // the graveyard.
    std::vector<Transform*> roots = rootsOf(id);
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) destroyObjectNow((*it)->gameObject());
    if (id >= 0) scenes_.erase(id);
}

std::vector<int> World::sceneIds() const {
    std::vector<int> out;
    for (auto& [id, s] : scenes_) out.push_back(id);
    return out;
}

void World::notifySceneLoaded(int sceneId) {
    for (auto& s : systems_) s->sceneLoaded(sceneId);
}

// ---- short forms ------------------------------------------------------------

GameObject* createObject(const std::string& name, Transform* parent) { return World::get().createObject(name, parent); }
void destroy(Object* obj, float delay) { World::get().destroy(obj, delay); }
void destroyImmediate(Object* obj) { World::get().destroyImmediate(obj); }
void dontDestroyOnLoad(GameObject* obj) { World::get().dontDestroyOnLoad(obj); }

}  // namespace eng
