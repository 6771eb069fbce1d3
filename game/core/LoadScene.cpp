/*
 * Leaves the boot scene with two coroutines: readAhead starts loading the expected scene without
 * activating it, and boot waits, sets the volume and switches to the chosen scene. They share
 * _early, the operation held back from activation. boot uses it if it is for the chosen scene, and
 * otherwise abandons it.
 */
#include "game/core/LoadScene.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Debug.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/core/LevelBuilder.h"
#include "game/core/Save.h"
#include "game/core/SaveFile.h"

ENG_COMPONENT(LoadScene) {
    t.field("sceneId", &LoadScene::sceneId);
    t.field("scrolIm", &LoadScene::scrolIm);
}

void LoadScene::start() {
    eng::Time::setTargetFrameRate(60);
    startSequence(boot());
    startSequence(readAhead());
}

void LoadScene::onDestroy() {
    eng::SceneManager::abandon(_early);
    _early.reset();
}

// From the second frame on (the first runs before the window opens, and the
// read's end waits for the worker), so nothing of it lengthens the boot.
eng::Task LoadScene::readAhead() {
    co_await eng::NextFrame();
    if (!LevelBuilder::levelBuilder) co_return;
    const Save save = SaveFile::read();
    // plainScene changes and logs nothing, which leaves mending the record to chooseScene in boot.
    std::optional<std::string> scene = LevelBuilder::levelBuilder->plainScene(save, save.currConstact, save.currLevel);
    if (!scene) co_return;
    _early = eng::SceneManager::loadSceneAsync(*scene);
    _early->allowSceneActivation = false;
}

eng::Task LoadScene::boot() {
    co_await eng::WaitSeconds(kBootWait);
    if (holds_ > 0) {
        auto released = eng::WaitUntil([] { return holds_ == 0; });
        co_await released;
    }
    // Read again after the waits, so the choice follows the save as it is now, which may differ
    // from what readAhead saw.
    Save save = SaveFile::read();
    eng::AudioListener::setVolume(save.musucEnable ? 1.0f : 0.0f);
    if (!LevelBuilder::levelBuilder) {
        eng::Debug::logError("LoadScene: the boot scene has no level catalogue; staying here");
        co_return;
    }
    std::optional<std::string> scene = LevelBuilder::levelBuilder->chooseScene(save, save.currConstact, save.currLevel);
    // Moving the operation out empties _early, so onDestroy cannot abandon the load that boot is
    // waiting for.
    std::shared_ptr<eng::AsyncOperation> op = std::move(_early);
    if (op && (!scene || op->sceneName() != *scene)) {
        eng::SceneManager::abandon(op);
        op.reset();
    }
    if (!scene) co_return;
    if (!op) op = eng::SceneManager::loadSceneAsync(*scene);
    // An operation from readAhead was held back and would not activate without this.
    op->allowSceneActivation = true;
    // The frame keeps `op` alive; the condition only looks at it.
    const eng::AsyncOperation* loading = op.get();
    co_await eng::WaitUntil([loading] { return loading->isDone(); });
    if (op->failed()) eng::Debug::logError("Scene '" + *scene + "' failed to load; staying on the boot scene");
}
