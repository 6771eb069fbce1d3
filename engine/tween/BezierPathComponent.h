#pragma once
// Carries a Bezier path for content: anchors (or explicit control points) in
// the object's local space and a closed flag. path() answers it in world
// space, rebuilt when the object moves.
//
//   {"type": "BezierPathComponent", "anchors": [[0,0,0],[10,0,0],[10,0,10]], "closed": true}
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/BezierPath.h"

namespace eng {

class BezierPathComponent : public Component {
public:
    std::vector<Vec3> anchors;
    // When not empty, used instead of anchors: a0 c0 c1 a1 ...
    std::vector<Vec3> controlPoints;
    bool closed = false;

    const BezierPath& path();
    // Built as the level starts, not on the frame a follower first asks.
    void start() override { path(); }
    // Call after changing the fields at run time.
    void markDirty() { dirty_ = true; }
    float length() { return path().length(); }
    Vec3 pointAtDistance(float d, EndOfPath end = EndOfPath::Default) { return path().pointAtDistance(d, end); }
    Vec3 directionAtDistance(float d, EndOfPath end = EndOfPath::Default) { return path().directionAtDistance(d, end); }

private:
    BezierPath world_;
    Mat4 builtFor_{0};
    bool dirty_ = true;
};

}  // namespace eng
