#include "engine/nav/NavMeshData.h"

// Without Detour there is no mesh to hold; the filter type only has to exist.
class dtQueryFilter {};

namespace eng {

NavMeshData::NavMeshData() : filter_(std::make_unique<dtQueryFilter>()) {}
NavMeshData::~NavMeshData() = default;

std::unique_ptr<NavMeshData> NavMeshData::fromTile(unsigned char*, int) { return nullptr; }

}  // namespace eng
