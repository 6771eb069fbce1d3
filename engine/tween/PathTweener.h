#pragma once
// Moves a transform through way points along a Catmull-Rom curve, at a
// duration or (speed-based) at constant speed, optionally facing along the
// path. The transform's current position is the curve's first point. An
// object with a kinematic rigid body follows through its transform.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/Tween.h"

namespace eng {

struct PathOptions {
    bool closed = false;
    int subdivisionsPerSegment = 10;
    // Turn to look this fraction (0..1) of the path ahead; negative: do not turn.
    float lookAhead = -1;
    Vec3 up{0, 1, 0};
    bool local = false;  // points in the parent's space
};

class PathTweener : public Tween {
public:
    PathTweener(Transform& target, std::vector<Vec3> points, float durationOrSpeed, bool speedBased, PathOptions options);

    const CatmullRomPath& path() const { return path_; }
    // Set up again exactly as the constructor does, for a tween that
    // canStartOver(); its room (way points, curve samples) is reused.
    void startOver(Transform& target, const std::vector<Vec3>& points, float durationOrSpeed, bool speedBased,
                   PathOptions options);

protected:
    float loopDuration() const override;
    void begin() override;
    void render(float eased, float loopTime) override;
    bool targetAlive() const override { return bool(target_); }

private:
    Ref<Transform> target_;
    std::vector<Vec3> wayPoints_;
    float durationOrSpeed_;
    bool speedBased_;
    PathOptions options_;
    CatmullRomPath path_;
    std::vector<Vec3> curvePoints_;  // the start and the way points; room kept
    void build();
};

}  // namespace eng
