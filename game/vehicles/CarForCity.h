#pragma once
// Traffic that a tween drives along a smooth curve through a list of route
// points. After each run it takes a new look and either jumps back to where
// it started or, on a looping route, drives on from where it is.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace eng {
class PathTweener;
class Rigidbody;
class Transform;
}  // namespace eng
class CarSwicherCity;
class WayPointManager;

class CarForCity : public eng::Component {
public:
    float speed = 2;
    float waitStart = 1;
    eng::Ref<eng::GameObject> wayPoints;
    bool teleportToStart = false;
    int wayPointInner = 0;

    int runs() const { return _runs; }
    bool driving() const { return bool(pathRouteTween); }

    void start() override;
    void onDestroy() override;

private:
    void startRun();
    void runEnded();
    eng::Task runSequence();

    std::vector<eng::Ref<eng::Transform>> _wayPoints;
    eng::Ref<WayPointManager> _wp;
    eng::Vec3 _startPos{0};
    eng::Quat _startRot{1, 0, 0, 0};
    std::shared_ptr<eng::PathTweener> pathRouteTween;
    // The tweens of the last two runs, taken again for the next runs (one
    // may still be finishing when the next run starts at once).
    std::shared_ptr<eng::PathTweener> _runTweens[2];
    std::vector<eng::Vec3> _runPoints;
    eng::Ref<eng::Rigidbody> rigidbody;
    eng::Ref<CarSwicherCity> _carSwicher;
    int _runs = 0;
};
