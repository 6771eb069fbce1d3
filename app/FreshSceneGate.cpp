/*
 * Listens for scene loads while the gate lives; the handler captures this, so destruction must
 * unsubscribe it.
 */
#include "app/FreshSceneGate.h"

#include "engine/core/SceneManager.h"

FreshSceneGate::FreshSceneGate() {
    eng::SceneManager::sceneLoaded().add(this, [this](const std::string&) { built_ = true; });
}

FreshSceneGate::~FreshSceneGate() { eng::SceneManager::sceneLoaded().remove(this); }
