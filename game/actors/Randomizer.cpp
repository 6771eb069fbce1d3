/*
 * Rolls once in awake; 0 to 49 changes nothing, 50 to 99 moves each skinned part's texture down
 * the atlas by the same half height.
 */
#include "game/actors/Randomizer.h"

#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

ENG_COMPONENT(Randomizer) {}

void Randomizer::awake() {
    if (eng::Random::range(0, 100) < 50) return;
    for (auto* part : getComponentsInChildren<eng::SkinnedMeshRenderer>(true))
        part->material().mainTextureOffset = eng::Vec2(0.0f, 0.5f);
}
