#pragma once
// A baked Detour mesh and the query object that reads it.
#include <memory>

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace eng {

class NavMeshData {
public:
    // Takes the tile data made by dtCreateNavMeshData; nullptr on failure.
    static std::unique_ptr<NavMeshData> fromTile(unsigned char* data, int size);
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    dtNavMesh& mesh() const { return *mesh_; }
    dtNavMeshQuery& query() const { return *query_; }
    const dtQueryFilter& filter() const { return *filter_; }

private:
    NavMeshData();
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    std::unique_ptr<dtQueryFilter> filter_;
};

}  // namespace eng
