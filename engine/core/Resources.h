#pragma once
// Content by resource path: "prefab/Fade" is content/prefab/Fade.prefab.json,
// "json/gamaConfOffline" is content/json/gamaConfOffline.json. Typed assets
// (sounds, animator graphs, textures) come from loaders their modules register.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

namespace eng {

class GameObject;

class Resources {
public:
    static const std::string& contentDir();
    static void setContentDir(const std::string& dir);

    // A resource path is relative, without "..", "\\" or empty steps.
    static bool isSafePath(const std::string& path);
    // The first existing file content/<path><suffix> for the suffixes given.
    static std::optional<std::string> findFile(const std::string& path, const std::vector<std::string>& suffixes);
    // The resource path of a content file ("content/prefab/Fade.prefab.json"
    // -> "prefab/Fade"); a file outside the content folder answers itself.
    static std::string resourcePathOf(const std::string& file);
    // Text of content/<path>.json (or with the given suffixes).
    static std::optional<std::string> loadText(const std::string& path,
                                               const std::vector<std::string>& suffixes = {".json", ""});
    // The prefab template (an asset: never awoken, never updated); nullptr
    // and a log line when missing or broken.
    static GameObject* loadPrefab(const std::string& path, bool quietWhenMissing = false);
    // The paths of the prefab templates loaded now.
    static std::set<std::string> loadedPrefabs();

    template <class T> static void registerLoader(std::function<std::shared_ptr<T>(const std::string&)> loader) {
        loaders()[typeid(T)] = [loader](const std::string& p) -> std::shared_ptr<void> { return loader(p); };
    }
    template <class T> static std::shared_ptr<T> load(const std::string& path) {
        return std::static_pointer_cast<T>(loadAny(typeid(T), path));
    }
    static void clearCache();

private:
    static std::shared_ptr<void> loadAny(std::type_index type, const std::string& path);
    static std::map<std::type_index, std::function<std::shared_ptr<void>(const std::string&)>>& loaders();
};

}  // namespace eng
