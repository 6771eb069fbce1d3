/*
 * Registers the meshes and paint of one car look with reflection, under names that match the
 * members. There is no behaviour here: the component just holds the parts, and a change to a
 * member must be repeated in this table.
 */
#include "game/vehicles/CarConteinerMeshCity.h"

#include "engine/core/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"

ENG_COMPONENT(CarConteinerMeshCity) {
    t.field("body", &CarConteinerMeshCity::body);
    t.field("doorLeft", &CarConteinerMeshCity::doorLeft);
    t.field("doorRight", &CarConteinerMeshCity::doorRight);
    t.field("doorLeftBack", &CarConteinerMeshCity::doorLeftBack);
    t.field("doorRightBack", &CarConteinerMeshCity::doorRightBack);
    t.field("wheele_1", &CarConteinerMeshCity::wheele_1);
    t.field("wheele_2", &CarConteinerMeshCity::wheele_2);
    t.field("wheele_3", &CarConteinerMeshCity::wheele_3);
    t.field("wheele_4", &CarConteinerMeshCity::wheele_4);
    t.field("mat", &CarConteinerMeshCity::mat);
}
