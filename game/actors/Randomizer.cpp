#include "game/actors/Randomizer.h"

#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

ENG_COMPONENT(Randomizer) {}

void Randomizer::awake() {
    if (eng::Random::range(0, 100) < 50) return;
    if (auto* body = getComponentInChildren<eng::SkinnedMeshRenderer>(true))
        body->material().mainTextureOffset = eng::Vec2(0.0f, 0.5f);
}
