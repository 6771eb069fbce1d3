/*
 * Registers the four skin lists for reflection under their own names; HeroMeshSwicher reads one
 * skin at the same index in each.
 */
#include "game/player/HeroMeshConteyner.h"

#include "engine/core/Reflection.h"
#include "engine/render/MeshFilter.h"

ENG_COMPONENT(HeroMeshConteyner) {
    t.field("BodyconteynerMesh", &HeroMeshConteyner::BodyconteynerMesh);
    t.field("BodyconteynerMaterial", &HeroMeshConteyner::BodyconteynerMaterial);
    t.field("HatConteynerMesh", &HeroMeshConteyner::HatConteynerMesh);
    t.field("HatConteynerMaterial", &HeroMeshConteyner::HatConteynerMaterial);
}
