/*
 * Maps resource paths to files under the content directory and remembers what was loaded from
 * them. Prefab templates and typed assets sit in one process-wide cache, which both load paths
 * consult before they touch a file or call a registered loader. A failed load stores nothing, so
 * the next request tries again.
 */
#include "engine/core/Resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/ContentLoader.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace eng {
namespace {
struct Cache {
    std::string contentDir = MARKSMAN_CONTENT_DIR;
    std::map<std::string, Ref<GameObject>> prefabs;
    // The type is part of the key, so one path can hold a separate asset for each type; load<T>
    // casts back by that same type.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> assets;
};
Cache& cache() {
    static Cache c;
    return c;
}
}  // namespace

const std::string& Resources::contentDir() { return cache().contentDir; }
void Resources::setContentDir(const std::string& dir) { cache().contentDir = dir; }

bool Resources::isSafePath(const std::string& path) {
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos || path.find('\0') != std::string::npos)
        return false;
    std::stringstream ss(path);
    std::string part;
    // getline yields an empty part for a doubled slash, as in "a//b", but none after a final one,
    // hence the separate last check.
    while (std::getline(ss, part, '/'))
        if (part.empty() || part == "." || part == "..") return false;
    return path.back() != '/';
}

std::string Resources::resourcePathOf(const std::string& file) {
    std::string dir = contentDir();
    // The added slash keeps "content" from matching a sibling such as "content2/x.json".
    if (!dir.empty() && dir.back() != '/') dir += '/';
    if (file.rfind(dir, 0) != 0) return file;
    std::string rel = file.substr(dir.size());
    // The compound suffixes come first: were ".json" tried before them, "ui/Box.prefab.json" would
    // give "ui/Box.prefab".
    for (const char* suffix : {".prefab.json", ".scene.json", ".json"}) {
        std::string sfx = suffix;
        if (rel.size() > sfx.size() && rel.compare(rel.size() - sfx.size(), sfx.size(), sfx) == 0)
            return rel.substr(0, rel.size() - sfx.size());
    }
    return rel;
}

std::optional<std::string> Resources::findFile(const std::string& path, const std::vector<std::string>& suffixes) {
    if (!isSafePath(path)) return std::nullopt;
    for (auto& s : suffixes) {
        std::filesystem::path p = std::filesystem::path(contentDir()) / (path + s);
        // With an error code a failed lookup counts as no file instead of throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) return p.string();
    }
    return std::nullopt;
}

std::optional<std::string> Resources::loadText(const std::string& path, const std::vector<std::string>& suffixes) {
    auto file = findFile(path, suffixes);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

GameObject* Resources::loadPrefab(const std::string& path, bool quiet) {
    auto& c = cache();
    auto it = c.prefabs.find(path);
    if (it != c.prefabs.end() && it->second) return it->second.get();
    auto file = findFile(path, {".prefab.json"});
    if (!file) {
        if (!quiet) Debug::logError("Resource not found: prefab '" + path + "'");
        return nullptr;
    }
    GameObject* go = ContentLoader::loadPrefabFile(*file);
    if (go) c.prefabs[path] = go;
    return go;
}

std::set<std::string> Resources::loadedPrefabs() {
    std::set<std::string> paths;
    for (const auto& [path, tmpl] : cache().prefabs)
        if (tmpl) paths.insert(path);
    return paths;
}

std::map<std::type_index, std::function<std::shared_ptr<void>(const std::string&)>>& Resources::loaders() {
    // A function-local static exists by its first use, so loaders can be registered during static
    // initialization.
    static std::map<std::type_index, std::function<std::shared_ptr<void>(const std::string&)>> l;
    return l;
}

std::shared_ptr<void> Resources::loadAny(std::type_index type, const std::string& path) {
    auto& c = cache();
    auto key = std::make_pair(type, path);
    auto it = c.assets.find(key);
    if (it != c.assets.end()) return it->second;
    auto lit = loaders().find(type);
    if (lit == loaders().end()) {
        Debug::logError(std::string("No resource loader for type ") + type.name() + " ('" + path + "')");
        return nullptr;
    }
    // Checked before the loader runs, so a loader is only handed paths that passed isSafePath.
    if (!isSafePath(path)) {
        Debug::logError("Refusing resource path '" + path + "'");
        return nullptr;
    }
    std::shared_ptr<void> res = lit->second(path);
    if (!res) {
        Debug::logError("Resource not found: '" + path + "'");
        return nullptr;
    }
    c.assets[key] = res;
    return res;
}

// Drops only the cache's own references: assets still held elsewhere live on, and registered
// loaders stay.
void Resources::clearCache() {
    cache().prefabs.clear();
    cache().assets.clear();
}

}  // namespace eng
