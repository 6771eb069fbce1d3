/*
 * Finds whom the bot may shoot, puts them in a repeatable order and gives the point to aim at on
 * each. findLiving gathers actors from the bandit and civilian instance lists, keeping those under
 * the level's "enemy" object; sorting is a separate step, so a caller who runs every frame can
 * skip its cost. The helpers above it compare places in the transform tree. The one state kept
 * between calls is the cached level root.
 */
#include "game/dev/BotTargets.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/actors/BanditBase.h"
#include "game/actors/CivilBase.h"
#include "game/actors/Sniper.h"

namespace bot {

namespace {

// Looks on the object itself, not on its parents; an ordinary civilian gives nullptr, just like no
// civilian at all.
const CivilBase* congressmanOf(const eng::GameObject& go) {
    const CivilBase* c = go.getComponent<CivilBase>();
    return c && c->isCongressman() ? c : nullptr;
}

// The number of parents above `t`, 0 for a root. `t` must not be null.
int depthOf(const eng::Transform* t) {
    int d = 0;
    for (; t->parent(); t = t->parent()) ++d;
    return d;
}

// Whether a walk that visits an object, then its children in order, meets
// `a` before `b`.
bool walkedBefore(const eng::Transform* a, const eng::Transform* b) {
    if (a == b) return false;
    int da = depthOf(a), db = depthOf(b);
    const eng::Transform* x = a;
    const eng::Transform* y = b;
    // Both are lifted to the same depth first, so that the climb below reaches the common parent
    // from both sides at once.
    for (; da > db; --da) x = x->parent();
    if (x == b) return false;  // b holds a
    for (; db > da; --db) y = y->parent();
    if (y == a) return true;  // a holds b
    // Stops at two siblings, whose index decides. Under different roots both parents end up null,
    // which also counts as equal, and the roots are compared.
    while (x->parent() != y->parent()) {
        x = x->parent();
        y = y->parent();
    }
    return x->siblingIndex() < y->siblingIndex();
}

int componentIndex(const eng::Component* c) {
    const auto& list = c->gameObject().components();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == c) return int(i);
    return 0;
}

// The level's root object; a scene has one, so the one found last time
// stands until it goes (a new scene) instead of a search of the whole scene
// every frame.
eng::GameObject* levelObjects() {
    static const std::string kName = "Level_objects";
    static eng::Ref<eng::GameObject> cached;
    eng::GameObject* level = cached.get();
    // The cached object is tested again on each call, since it may have been switched off, moved
    // under a parent or renamed since it was found.
    if (level && level->activeInHierarchy() && !level->parentObject() && level->name() == kName) return level;
    level = eng::GameObject::find(kName);
    cached = level;
    return level;
}

}  // namespace

// An object with two living actors appears twice in `out`. Without an active "enemy" object `out`
// stays empty, never holding the last call's targets.
void BotTargets::findLiving(std::vector<Found>& out) {
    out.clear();
    eng::GameObject* level = levelObjects();
    eng::GameObject* enemy = level ? level->findChild("enemy") : nullptr;
    if (!enemy || !enemy->activeInHierarchy()) return;
    const eng::Transform& under = enemy->transform();
    for (BanditBase* b : BanditBase::instances())
        if (!b->IsDead() && b->gameObject().activeInHierarchy() && b->transform().isChildOf(under))
            out.push_back({&b->gameObject(), b, 0});
    for (CivilBase* c : CivilBase::instances())
        if (c->isCongressman() && !c->IsDead() && c->gameObject().activeInHierarchy() &&
            c->transform().isChildOf(under))
            out.push_back({&c->gameObject(), c, 1});
}

// Group first, then place in the tree, then component position for two actors on one object. An
// entry never comes before itself, as std::sort demands.
bool BotTargets::inLevelOrder(const Found& a, const Found& b) {
    if (a.group != b.group) return a.group < b.group;
    if (a.target != b.target) return walkedBefore(&a.target->transform(), &b.target->transform());
    return componentIndex(a.actor) < componentIndex(b.actor);
}

void BotTargets::sortInLevelOrder(std::vector<Found>& found) { std::sort(found.begin(), found.end(), inLevelOrder); }

std::vector<eng::GameObject*> BotTargets::living() {
    std::vector<Found> found;
    findLiving(found);
    sortInLevelOrder(found);
    std::vector<eng::GameObject*> out;
    out.reserve(found.size());
    for (const Found& f : found) out.push_back(f.target);
    return out;
}

// A bandit component decides alone; the congressman is asked about only when there is none. An
// object that is neither counts as not alive.
bool BotTargets::alive(const eng::GameObject& target) {
    if (const BanditBase* b = target.getComponent<BanditBase>()) return !b->IsDead();
    if (const CivilBase* c = congressmanOf(target)) return !c->IsDead();
    return false;
}

bool BotTargets::isCongressman(const eng::GameObject& target) { return congressmanOf(target) != nullptr; }

bool BotTargets::isSniper(const eng::GameObject& target) { return target.getComponent<Sniper>() != nullptr; }

eng::Vec3 BotTargets::aimPoint(const eng::GameObject& target) {
    // Made once: the look runs for every target every frame.
    static const std::string kBones[] = {"root/hips/spine1/spine2", "root/hips/spine1", "root/hips"};
    // From the chest down to the hips, the first bone found wins; a body with none of them is
    // aimed at 1.3 above its origin.
    for (const std::string& bone : kBones)
        if (eng::GameObject* b = target.findChild(bone)) return b->transform().position();
    return target.transform().position() + eng::Vec3(0, 1.3f, 0);
}

}  // namespace bot
