#include "engine/core/SceneManager.h"

#include <deque>
#include <map>
#include <future>
#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/ContentLoader.h"
#include "engine/core/Debug.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Resources.h"
#include "engine/core/Threads.h"
#include "engine/core/World.h"

namespace eng {
namespace {
struct State {
    std::deque<std::shared_ptr<AsyncOperation>> pending;
    std::future<void> disposal;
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

// What the worker found: the file and its parsed text, or the line to log.
struct ReadResult {
    std::string file;
    Json doc;
    std::string error;
    std::map<std::string, Json> prefabs;  // the prefab files it places, parsed
};

// Touches no engine state, so it may run on any thread.
ReadResult readSceneFile(const std::string& name) {
    ReadResult r;
    if (!validName(name)) {
        r.error = "Scene '" + name + "' couldn't be loaded: not a valid scene name";
        return r;
    }
    auto path = Resources::findFile("scenes/" + name, {".scene.json"});
    if (!path) {
        r.error = "Scene '" + name + "' couldn't be loaded: it is not in the content (scenes/" + name + ".scene.json)";
        return r;
    }
    std::string text;
    if (!JsonReader::readFile(*path, text)) text.clear();  // reported below as not valid JSON
    r.doc = JsonReader::parse(text);
    if (r.doc.is_discarded()) {
        r.doc = Json();
        r.error = "Scene '" + name + "' couldn't be loaded: " + *path + ": not valid JSON";
        return r;
    }
    r.file = *path;
    return r;
}

}  // namespace

struct SceneFileRead {
    std::future<ReadResult> worker;
    ReadResult result;
    // Prefab templates the scene names were loaded ahead of the build; the
    // first that could not be is not asked for again.
    std::optional<std::string> failedPrefab;
};

namespace {

void startReading(AsyncOperation& op, std::shared_ptr<SceneFileRead>& read) {
    read = std::make_shared<SceneFileRead>();
    std::string name = op.sceneName();
    try {
        if (Threads::available()) {
            read->worker = std::async(std::launch::async, [name, loaded = Resources::loadedPrefabs()] {
                ReadResult r = readSceneFile(name);
                if (r.error.empty()) r.prefabs = ContentLoader::parsePrefabFiles(r.doc, loaded);
                return r;
            });
            return;
        }
    } catch (const std::system_error&) {
    }
    // No threads (the page's build, or none to be had): read on the frame's end instead.
    read->worker = std::async(std::launch::deferred, [name] { return readSceneFile(name); });
}

// Freeing a big scene's parsed text takes milliseconds; a worker does it.
template <class T> void disposeLater(T&& doc) {
    auto& s = st();
    if (s.disposal.valid()) s.disposal.wait();
    if (!Threads::available()) {
        T().swap(doc);  // freed here
        return;
    }
    try {
        s.disposal = std::async(std::launch::async, [d = std::move(doc)]() mutable { T().swap(d); });
    } catch (const std::system_error&) {
        // No thread to be had: it is freed here.
    }
}

// The parsed file on this thread; false (and the reason logged) when it failed.
bool takeRead(SceneFileRead& read) {
    if (read.worker.valid()) read.result = read.worker.get();
    if (!read.result.error.empty()) {
        Debug::logError(read.result.error);
        return false;
    }
    return true;
}

bool activate(const std::string& name, const std::string& file, const Json& doc,
              const std::optional<std::string>& failedPrefab = std::nullopt) {
    World& w = World::get();
    int previous = w.activeScene();
    int id = w.createScene(name);
    w.setActiveScene(id);
    std::vector<GameObject*> roots;
    std::string error;
    if (!ContentLoader::buildScene(file, doc, roots, &error, failedPrefab ? &*failedPrefab : nullptr)) {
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
    startReading(*op, op->read_);
    st().pending.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::loadScene(const std::string& name) {
    auto op = loadSceneAsync(name);
    op->stage_ = -1;  // read and activate in one go
    return op;
}

bool SceneManager::loadSceneNow(const std::string& name) {
    ReadResult r = readSceneFile(name);
    if (!r.error.empty()) {
        Debug::logError(r.error);
        return false;
    }
    return activate(name, r.file, r.doc);
}

void SceneManager::processPending() {
    auto& s = st();
    if (s.pending.empty()) return;
    auto op = s.pending.front();
    SceneFileRead& read = *op->read_;
    if (op->stage_ <= 0) {
        bool immediate = op->stage_ < 0;
        if (!takeRead(read)) {
            op->failed_ = op->done_ = true;
            op->progress_ = 1;
            op->read_.reset();
            s.pending.pop_front();
            return;
        }
        op->stage_ = 1;
        op->progress_ = 0.9f;
        // Templates are assets: loading them here, a frame early, wakes nothing.
        read.failedPrefab = ContentLoader::loadScenePrefabs(read.result.doc, &read.result.prefabs);
        disposeLater(std::move(read.result.prefabs));
        if (!immediate) return;
    }
    if (!op->allowSceneActivation) return;
    s.pending.pop_front();
    bool ok = activate(op->name_, read.result.file, read.result.doc, read.failedPrefab);
    disposeLater(std::move(read.result.doc));
    op->read_.reset();
    op->failed_ = !ok;
    op->done_ = true;
    op->progress_ = 1;
}

void SceneManager::abandon(const std::shared_ptr<AsyncOperation>& op) {
    if (!op || op->done_) return;
    std::erase(st().pending, op);
    op->read_.reset();
    op->failed_ = op->done_ = true;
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
