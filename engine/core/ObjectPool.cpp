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
    list.erase(std::remove_if(list.begin(), list.end(), [](const Kept& k) { return !k.copy || !k.original; }),
               list.end());
}
}  // namespace

GameObject* ObjectPool::take(const GameObject& original, const Vec3& position, const Quat& rotation,
                             Transform* parent) {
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

void ObjectPool::release(GameObject& go, float delaySeconds) {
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
