/*
 * Runs a scene change under a fade: loadNextSceen stores the request and starts the cover, canLoad
 * starts the coroutine that picks and loads the scene, and fadeEnd destroys the object. The record
 * read on waking is the one the scene choice may change and saveGame writes back. Without an
 * animator the steps call each other directly, so the load still happens.
 */
#include "game/core/LevelLoaderFader.h"

#include "engine/core/Content.h"
#include "engine/core/Debug.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/core/LevelBuilder.h"
#include "game/core/SaveFile.h"

ENG_COMPONENT(LevelLoaderFader) {
    t.field("_anim", &LevelLoaderFader::_anim);
    t.method("canLoad", &LevelLoaderFader::canLoad);
    t.method("fadeEnd", &LevelLoaderFader::fadeEnd);
    t.method("saveGame", &LevelLoaderFader::saveGame);
}

void LevelLoaderFader::awake() {
    // An animator that is already assigned is kept; the child is searched only when the reference
    // is empty.
    if (!_anim)
        if (eng::GameObject* window = eng::Content::child(gameObject(), "Window"))
            _anim = eng::Content::component<eng::Animator>(*window, "Animator");
    _saveGame = SaveFile::read();
}

void LevelLoaderFader::loadNextSceen(int currLevel, int currContract, bool win, bool restart) {
    _currLevel = currLevel;
    _currContract = currContract;
    _win = win;
    _restart = restart;
    eng::dontDestroyOnLoad(&gameObject());
    gameObject().setActive(true);
    if (_anim) {
        _anim->play("Fade_in");
    } else {
        eng::Debug::logError("LevelLoaderFader: no animator on \"Window\"; loading without a fade");
        canLoad();
    }
}

void LevelLoaderFader::canLoad() { startSequence(loadNext()); }

void LevelLoaderFader::fadeEnd() { eng::destroy(&gameObject()); }

void LevelLoaderFader::saveGame() { SaveFile::write(_saveGame); }

std::optional<std::string> LevelLoaderFader::nextSceneName() {
    // A restart reloads the active scene and skips the catalogue, so the record stays untouched.
    if (_restart) return eng::SceneManager::activeSceneName();
    if (!LevelBuilder::levelBuilder) {
        eng::Debug::logError("LevelLoaderFader: there is no level catalogue to choose the next scene");
        return std::nullopt;
    }
    return LevelBuilder::levelBuilder->chooseScene(_saveGame, _currContract, _currLevel);
}

eng::Task LevelLoaderFader::loadNext() {
    std::optional<std::string> scene = nextSceneName();
    if (scene) {
        // Taken before the load so that the failure message can still name the scene that was
        // left.
        const std::string current = eng::SceneManager::activeSceneName();
        auto op = eng::SceneManager::loadSceneAsync(*scene);
        // The frame keeps `op` alive; the condition only looks at it.
        const eng::AsyncOperation* loading = op.get();
        co_await eng::WaitUntil([loading] { return loading->isDone(); });
        if (op->failed()) eng::Debug::logError("Scene '" + *scene + "' failed to load; staying on '" + current + "'");
    }
    // Uncover whatever is showing now, the new scene or the old one.
    if (_anim) _anim->play("Fade_out");
    else fadeEnd();
}
