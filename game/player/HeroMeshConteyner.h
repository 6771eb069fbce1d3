#pragma once
// The skins of one hero: body and hat meshes and materials, indexed by skin.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

class HeroMeshConteyner : public eng::Component {
public:
    std::vector<std::shared_ptr<eng::Mesh>> BodyconteynerMesh;
    std::vector<std::shared_ptr<eng::Material>> BodyconteynerMaterial;
    std::vector<std::shared_ptr<eng::Mesh>> HatConteynerMesh;
    std::vector<std::shared_ptr<eng::Material>> HatConteynerMaterial;
};
