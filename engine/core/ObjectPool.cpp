/*
 * Hands out copies of template objects from one process-wide list that pairs each copy with its
 * template. Both ways of taking one drop dead pairs, look for a switched-off copy of the template,
 * and otherwise instantiate a new one and add it to the list. A pair stays listed while its copy
 * is in play, so the active flag alone tells a free copy from a used one.
 */
#include "engine/core/ObjectPool.h"

#include <algorithm>
#include <vector>

#include "engine/core/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace eng {
namespace {
struct Kept {
    Ref<GameObject> original;
    Ref<GameObject> copy;
};
std::vector<Kept>& kept() {
    static std::vector<Kept> list;
    return list;
}
void forgetDestroyed() {
    auto& list = kept();
    // Without its template a pair can match no request, so it goes even while the copy lives on;
    // release() then destroys such a copy.
    list.erase(std::remove_if(list.begin(), list.end(), [](const Kept& k) { return !k.copy || !k.original; }),
               list.end());
}
}  // namespace

GameObject* ObjectPool::take(const GameObject& original, const Vec3& position, const Quat& rotation,
                             Transform* parent) {
    // Must come before the scan, which uses each copy without a null check.
    forgetDestroyed();
    for (Kept& k : kept()) {
        GameObject* copy = k.copy.get();
        if (k.original.get() != &original || copy->activeSelf() || copy->transform().parent() != parent) continue;
        World::get().respawn(*copy, position, rotation);
        return copy;
    }
    GameObject* copy = instantiate(original, position, rotation, parent);
    if (copy) kept().push_back({const_cast<GameObject*>(&original), copy});
    return copy;
}

GameObject* ObjectPool::takeInactive(const GameObject& original, Transform* parent) {
    forgetDestroyed();
    for (Kept& k : kept()) {
        GameObject* copy = k.copy.get();
        if (k.original.get() != &original || copy->activeSelf()) continue;
        Transform& t = copy->transform();
        const Transform& from = original.transform();
        if (t.parent() != parent) t.setParent(parent, false);
        t.setLocalScale(from.localScale());
        // The world pose a new copy has: the template's values, local under a parent.
        const Vec3 position = parent ? parent->transformPoint(from.localPosition()) : from.position();
        const Quat rotation = parent ? parent->rotation() * from.localRotation() : from.rotation();
        World::get().respawn(*copy, position, rotation, false);
        t.setLocalPosition(from.localPosition());
        t.setLocalRotation(from.localRotation());
        return copy;
    }
    GameObject* copy = instantiateInactive(original, parent);
    if (copy) kept().push_back({const_cast<GameObject*>(&original), copy});
    return copy;
}

void ObjectPool::release(GameObject& go, float delaySeconds) {
    // The list is not pruned here: a dead pair's copy reads as null and cannot equal the address
    // of go.
    for (const Kept& k : kept())
        if (k.copy.get() == &go) {
            World::get().deactivateLater(go, delaySeconds);
            return;
        }
    destroy(&go, delaySeconds);
}

size_t ObjectPool::size() {
    forgetDestroyed();
    return kept().size();
}

}  // namespace eng
