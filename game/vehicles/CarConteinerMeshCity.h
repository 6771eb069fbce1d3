#pragma once
// One look of a car: the meshes of its body, doors and wheels, and the paint.
// Wheels 1 to 4 are front right, front left, rear right, rear left. The back
// doors may be absent (two-door bodies).
#include <memory>

#include "engine/core/Component.h"

namespace eng {
class Material;
class Mesh;
}  // namespace eng

class CarConteinerMeshCity : public eng::Component {
public:
    std::shared_ptr<eng::Mesh> body;
    std::shared_ptr<eng::Mesh> doorLeft;
    std::shared_ptr<eng::Mesh> doorRight;
    std::shared_ptr<eng::Mesh> doorLeftBack;
    std::shared_ptr<eng::Mesh> doorRightBack;
    std::shared_ptr<eng::Mesh> wheele_1;
    std::shared_ptr<eng::Mesh> wheele_2;
    std::shared_ptr<eng::Mesh> wheele_3;
    std::shared_ptr<eng::Mesh> wheele_4;
    // The paint of body and doors; none keeps the car's own.
    std::shared_ptr<eng::Material> mat;
};
