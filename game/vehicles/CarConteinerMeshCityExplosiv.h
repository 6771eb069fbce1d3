#pragma once
// The burnt version of a look, beside its CarConteinerMeshCity: one charred
// material for every part and the bent meshes.
#include <memory>

#include "engine/core/Component.h"

namespace eng {
class Material;
class Mesh;
}  // namespace eng

class CarConteinerMeshCityExplosiv : public eng::Component {
public:
    std::shared_ptr<eng::Material> mat;
    std::shared_ptr<eng::Mesh> body;
    std::shared_ptr<eng::Mesh> doorLeft;
    std::shared_ptr<eng::Mesh> doorRight;
    std::shared_ptr<eng::Mesh> doorLeftBack;
    std::shared_ptr<eng::Mesh> doorRightBack;
    std::shared_ptr<eng::Mesh> wheele_1;
    std::shared_ptr<eng::Mesh> wheele_2;
    std::shared_ptr<eng::Mesh> wheele_3;
    std::shared_ptr<eng::Mesh> wheele_4;
};
