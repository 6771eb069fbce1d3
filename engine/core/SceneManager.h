#pragma once
// Scenes by name: content/scenes/<name>.scene.json. Loading replaces every
// scene but the survivors'; a load that fails leaves the current scene.
// An asynchronous load reads and parses the file on a worker thread from the
// moment it is asked for; the frame's end takes the parsed file and loads the
// prefab templates it names, and the next frame's end builds and activates
// the scene. The frames it takes do not depend on how fast the worker is.
#include <memory>
#include <string>

#include "engine/core/ContentValue.h"
#include "engine/core/Event.h"

namespace eng {

struct SceneFileRead;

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
    std::shared_ptr<SceneFileRead> read_;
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

    // Takes a load that has not activated off the queue, unbuilt (the prefab
    // templates it loaded stay loaded); loads queued behind it go on.
    static void abandon(const std::shared_ptr<AsyncOperation>& op);

    static void processPending();
    static void reset();
};

}  // namespace eng
