/*
 * Connects the frame loop to the render module: update() advances particles, lateUpdate() samples
 * trails, and scene loads and resets are passed on to RenderSettings.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TrailRenderer.h"

namespace eng {

void RenderSystem::update(float dt) {
    // A copy: game code reacting to particles may enable or disable systems.
    particles_.assign(ParticleSystem::all().begin(), ParticleSystem::all().end());
    for (ParticleSystem* ps : particles_) ps->simulate(dt);
}

void RenderSystem::lateUpdate(float) {
    // Read once, so all trails sampled in this pass share one timestamp.
    float now = Time::time();
    for (TrailRenderer* trail : TrailRenderer::allTrails()) trail->sample(now);
}

void RenderSystem::sceneLoaded(int) {
    // Reads the active scene and ignores the id, so the scene must already be active when this is
    // called.
    RenderSettings::load(SceneManager::activeSceneSettings(), SceneManager::activeSceneName());
}

void RenderSystem::reset() { RenderSettings::reset(); }

ENG_REGISTER_SYSTEM(RenderSystem);

}  // namespace eng
