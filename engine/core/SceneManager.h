#pragma once
// Scenes by name: content/scenes/<name>.scene.json. Loading replaces every
// scene but the survivors'; a load that fails leaves the current scene.
#include <memory>
#include <string>

#include "engine/core/ContentValue.h"
#include "engine/core/Event.h"

namespace eng {

class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    const std::string& sceneName() const { return name_; }
    // While false the load stops at 0.9 and waits.
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    std::string name_;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
    int stage_ = 0;
    std::shared_ptr<Json> doc_;  // the file read, until it is activated
    std::string file_;
};

class SceneManager {
public:
    // Read on the next frame end, activated on the one after.
    static std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& name);
    // Loads at the end of the current frame.
    static std::shared_ptr<AsyncOperation> loadScene(const std::string& name);
    // Loads at once (boot and tests); false when it failed.
    static bool loadSceneNow(const std::string& name);

    static std::string activeSceneName();
    static bool sceneExists(const std::string& name);
    static std::string sceneFile(const std::string& name);
    // The active scene's "settings" object from its file (empty when none).
    static const Json& activeSceneSettings();

    static Event<const std::string&>& sceneLoaded();

    static void processPending();
    static void reset();
};

}  // namespace eng
