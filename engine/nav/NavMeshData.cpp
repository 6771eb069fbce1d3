#include "engine/nav/NavMeshData.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

namespace eng {

namespace {
constexpr int kQueryNodes = 4096;
}

NavMeshData::NavMeshData() : filter_(std::make_unique<dtQueryFilter>()) {}

NavMeshData::~NavMeshData() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

std::unique_ptr<NavMeshData> NavMeshData::fromTile(unsigned char* data, int size) {
    std::unique_ptr<NavMeshData> out(new NavMeshData());
    out->mesh_ = dtAllocNavMesh();
    if (!out->mesh_ || dtStatusFailed(out->mesh_->init(data, size, DT_TILE_FREE_DATA))) {
        if (!out->mesh_) dtFree(data);
        return nullptr;
    }
    out->query_ = dtAllocNavMeshQuery();
    if (!out->query_ || dtStatusFailed(out->query_->init(out->mesh_, kQueryNodes))) return nullptr;
    return out;
}

}  // namespace eng
