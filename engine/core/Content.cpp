/*
 * Wraps look-ups so that a miss is reported with the place it was asked from: each plain form does
 * the look-up and reports a null through missing(), while its Optional twin skips that step.
 * missing() builds its line with where() and remembers the lines already logged in the same static
 * state that holds the strict flag.
 */
#include "engine/core/Content.h"

#include <set>

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace eng {
namespace {
struct State {
    bool strict = false;
    std::set<std::string> reported;
};
State& st() {
    static State s;
    return s;
}

std::string sceneName(int id) {
    Scene* s = World::get().scene(id);
    return s && !s->name.empty() ? s->name : std::string("(no scene)");
}
}  // namespace

void Content::setStrict(bool on) { st().strict = on; }
bool Content::strict() { return st().strict; }
void Content::reset() { st().reported.clear(); }

std::string Content::where(const GameObject* go) {
    if (!go) return "scene " + sceneName(World::get().activeScene());
    std::string path = go->name();
    const GameObject* top = go;
    // Climbs to the nearest object that carries a content source, or to the root when none does,
    // collecting names on the way. With no source, an object Door under the root Level in level_1
    // gives "scene level_1: Level/Door".
    while (top->contentSource().empty() && top->parentObject()) {
        top = top->parentObject();
        path = top->name() + "/" + path;
    }
    // For an asset the scene part stays empty, and the " in " is then left out below.
    std::string scene = go->isAsset() ? std::string() : sceneName(go->scene());
    std::string file = top->contentSource().empty() ? "scene " + scene
                       : scene.empty()              ? top->contentSource()
                                                    : top->contentSource() + " in " + scene;
    return file + ": " + path;
}

void Content::missing(const GameObject* at, const std::string& what) {
    // Tested first, so outside strict mode a miss costs no walk up the parents. The line holds
    // names only, so same-named objects at one path share a single report.
    if (!st().strict) return;
    std::string line = "content: " + where(at) + ": " + what;
    if (st().reported.insert(line).second) Debug::logWarning(line);
}

GameObject* Content::child(const GameObject& from, const std::string& path) {
    GameObject* g = from.findChild(path);
    if (!g) missing(&from, "no child '" + path + "'");
    return g;
}
GameObject* Content::child(const GameObject& from, const std::string& path, Optional) { return from.findChild(path); }

GameObject* Content::find(const GameObject* asker, const std::string& name) {
    GameObject* g = GameObject::find(name);
    if (!g) missing(asker, "no object '" + name + "' in the scene");
    return g;
}
GameObject* Content::find(const GameObject*, const std::string& name, Optional) { return GameObject::find(name); }

GameObject* Content::findWithTag(const GameObject* asker, const std::string& tag) {
    GameObject* g = GameObject::findWithTag(tag);
    if (!g) missing(asker, "no object tagged '" + tag + "' in the scene");
    return g;
}
GameObject* Content::findWithTag(const GameObject*, const std::string& tag, Optional) {
    return GameObject::findWithTag(tag);
}

GameObject* Content::prefab(const GameObject* asker, const std::string& path) {
    GameObject* g = Resources::loadPrefab(path, true);
    if (!g) missing(asker, "no prefab '" + path + "'");
    return g;
}
GameObject* Content::prefab(const GameObject*, const std::string& path, Optional) {
    return Resources::loadPrefab(path, true);
}

}  // namespace eng
