#pragma once
// One skin set of a bandit: the body mesh and material and the hat mesh and
// material. A bandit carries a normal and an armoured set.
#include <memory>

#include "engine/core/Component.h"

namespace eng {
class Material;
class Mesh;
}  // namespace eng

class BanditMeshConteyner : public eng::Component {
public:
    std::shared_ptr<eng::Mesh> body;
    std::shared_ptr<eng::Mesh> hat;
    std::shared_ptr<eng::Material> bodyMat;
    std::shared_ptr<eng::Material> hatMat;
};
