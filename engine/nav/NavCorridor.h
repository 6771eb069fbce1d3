#pragma once
// The polygons an agent walks through, from the one it stands on to its
// target's, kept up to date as it moves: its corners are the straight path
// ahead, and a step slides along the surface and drops the polygons left
// behind.
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavMeshData.h"

namespace eng {

class NavCorridor {
public:
    explicit NavCorridor(int maxPath) : maxPath_(maxPath) {}

    // Stands on `poly` at `pos` with nowhere to go.
    void reset(NavPoly poly, const Vec3& pos);
    void setCorridor(const Vec3& target, const std::vector<NavPoly>& path);
    // Up to maxCorners corners ahead, the ones under the agent's feet dropped.
    void findCorners(const NavMeshData& nav, std::vector<NavCorner>& corners, int maxCorners);
    // Moves toward `to` over the surface; false when the mesh refused the move.
    bool movePosition(const NavMeshData& nav, const Vec3& to);

    NavPoly firstPoly() const { return path_.empty() ? 0 : path_.front(); }
    const Vec3& pos() const { return pos_; }
    const Vec3& target() const { return target_; }

private:
    int maxPath_;
    Vec3 pos_{0};
    Vec3 target_{0};
    std::vector<NavPoly> path_;
    std::vector<NavPoly> visited_;
    std::vector<NavPoly> merged_;
};

}  // namespace eng
