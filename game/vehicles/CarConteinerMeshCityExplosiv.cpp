/*
 * Registers the charred material and bent meshes with reflection. The part names are the same as
 * in CarConteinerMeshCity, so each slot has a counterpart in the intact look; like that component,
 * this one holds data and runs no logic of its own.
 */
#include "game/vehicles/CarConteinerMeshCityExplosiv.h"

#include "engine/core/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"

ENG_COMPONENT(CarConteinerMeshCityExplosiv) {
    t.field("mat", &CarConteinerMeshCityExplosiv::mat);
    t.field("body", &CarConteinerMeshCityExplosiv::body);
    t.field("doorLeft", &CarConteinerMeshCityExplosiv::doorLeft);
    t.field("doorRight", &CarConteinerMeshCityExplosiv::doorRight);
    t.field("doorLeftBack", &CarConteinerMeshCityExplosiv::doorLeftBack);
    t.field("doorRightBack", &CarConteinerMeshCityExplosiv::doorRightBack);
    t.field("wheele_1", &CarConteinerMeshCityExplosiv::wheele_1);
    t.field("wheele_2", &CarConteinerMeshCityExplosiv::wheele_2);
    t.field("wheele_3", &CarConteinerMeshCityExplosiv::wheele_3);
    t.field("wheele_4", &CarConteinerMeshCityExplosiv::wheele_4);
}
