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
}

eng::Task LoadScene::boot() {
    co_await eng::WaitSeconds(kBootWait);
    if (holds_ > 0) {
        auto released = eng::WaitUntil([] { return holds_ == 0; });
        co_await released;
    }
    Save save = SaveFile::read();
    eng::AudioListener::setVolume(save.musucEnable ? 1.0f : 0.0f);
    if (!LevelBuilder::levelBuilder) {
        eng::Debug::logError("LoadScene: the boot scene has no level catalogue; staying here");
        co_return;
    }
    std::optional<std::string> scene = LevelBuilder::levelBuilder->chooseScene(save, save.currConstact, save.currLevel);
    if (!scene) co_return;
    auto op = eng::SceneManager::loadSceneAsync(*scene);
    // The frame keeps `op` alive; the condition only looks at it.
    const eng::AsyncOperation* loading = op.get();
    co_await eng::WaitUntil([loading] { return loading->isDone(); });
    if (op->failed()) eng::Debug::logError("Scene '" + *scene + "' failed to load; staying on the boot scene");
}
