/*
 * Makes the four mesh and material slots of a skin set known to reflection, each under its own
 * name.
 */
#include "game/actors/BanditMeshConteyner.h"

#include "engine/core/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"

ENG_COMPONENT(BanditMeshConteyner) {
    t.field("body", &BanditMeshConteyner::body);
    t.field("hat", &BanditMeshConteyner::hat);
    t.field("bodyMat", &BanditMeshConteyner::bodyMat);
    t.field("hatMat", &BanditMeshConteyner::hatMat);
}
