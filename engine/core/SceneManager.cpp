#include "engine/core/SceneManager.h"

#include <deque>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/ContentLoader.h"
#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace eng {
namespace {
struct State {
    std::deque<std::shared_ptr<AsyncOperation>> pending;
    Event<const std::string&> loaded;
    Json settings = Json::object();
};
State& st() {
    static State s;
    return s;
}

bool validName(const std::string& n) {
    if (n.empty() || n.size() > 128) return false;
    for (char c : n)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

bool readScene(AsyncOperation& op, std::string& file, Json& doc) {
    const std::string& name = op.sceneName();
    if (!validName(name)) {
        Debug::logError("Scene '" + name + "' couldn't be loaded: not a valid scene name");
        return false;
    }
    auto path = Resources::findFile("scenes/" + name, {".scene.json"});
    if (!path) {
        Debug::logError("Scene '" + name + "' couldn't be loaded: it is not in the content (scenes/" + name +
                        ".scene.json)");
        return false;
    }
    std::ifstream in(*path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    doc = Json::parse(ss.str(), nullptr, false);
    if (doc.is_discarded()) {
        Debug::logError("Scene '" + name + "' couldn't be loaded: " + *path + ": not valid JSON");
        return false;
    }
    file = *path;
    return true;
}

bool activate(const std::string& name, const std::string& file, const Json& doc) {
    World& w = World::get();
    int previous = w.activeScene();
    int id = w.createScene(name);
    w.setActiveScene(id);
    std::vector<GameObject*> roots;
    std::string error;
    if (!ContentLoader::buildScene(file, doc, roots, &error)) {
        Debug::logError("Scene '" + name + "' couldn't be loaded: " + error);
        w.unloadScene(id);
        w.setActiveScene(previous);
        return false;
    }
    for (int other : w.sceneIds())
        if (other != id && other != w.survivorScene()) w.unloadScene(other);
    st().settings = doc.contains("settings") && doc["settings"].is_object() ? doc["settings"] : Json::object();
    w.endBuild(roots);
    w.notifySceneLoaded(id);
    st().loaded.raise(name);
    return true;
}
}  // namespace

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->name_ = name;
    st().pending.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::loadScene(const std::string& name) {
    auto op = loadSceneAsync(name);
    op->stage_ = -1;  // read and activate in one go
    return op;
}

bool SceneManager::loadSceneNow(const std::string& name) {
    AsyncOperation op;
    op.name_ = name;
    std::string file;
    Json doc;
    if (!readScene(op, file, doc)) return false;
    return activate(name, file, doc);
}

void SceneManager::processPending() {
    auto& s = st();
    if (s.pending.empty()) return;
    auto op = s.pending.front();
    if (op->stage_ <= 0) {
        bool immediate = op->stage_ < 0;
        op->doc_ = std::make_shared<Json>();
        if (!readScene(*op, op->file_, *op->doc_)) {
            op->failed_ = op->done_ = true;
            op->progress_ = 1;
            s.pending.pop_front();
            return;
        }
        op->stage_ = 1;
        op->progress_ = 0.9f;
        if (!immediate) return;
    }
    if (!op->allowSceneActivation) return;
    s.pending.pop_front();
    bool ok = activate(op->name_, op->file_, *op->doc_);
    op->doc_.reset();
    op->failed_ = !ok;
    op->done_ = true;
    op->progress_ = 1;
}

std::string SceneManager::activeSceneName() {
    Scene* s = World::get().scene(World::get().activeScene());
    return s ? s->name : std::string();
}

bool SceneManager::sceneExists(const std::string& name) {
    return validName(name) && Resources::findFile("scenes/" + name, {".scene.json"}).has_value();
}

std::string SceneManager::sceneFile(const std::string& name) {
    auto p = Resources::findFile("scenes/" + name, {".scene.json"});
    return p ? *p : std::string();
}

const Json& SceneManager::activeSceneSettings() { return st().settings; }

Event<const std::string&>& SceneManager::sceneLoaded() { return st().loaded; }

void SceneManager::reset() {
    st().pending.clear();
    st().settings = Json::object();
}

}  // namespace eng
