#pragma once
// Marks an object as level geometry for the navigation mesh: walkable ground
// or an obstacle agents go round. Its shape is every box and mesh collider
// on it and below it; without any, a box of `size` around `center`.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class NavMeshSurfaceSource : public Component {
public:
    bool walkable = true;
    Vec3 center{0};
    Vec3 size{0};

    // World-space triangles: three corners each, appended to `out`.
    void collectTriangles(std::vector<Vec3>& out) const;
};

}  // namespace eng
