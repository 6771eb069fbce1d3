#pragma once
// A plain driver for cars that roam a route of way points on their own:
// heads for the next point, turning at a limited rate, at a steady speed,
// and starts over at the end of a looping route. Stopped (a dead driver,
// a wrecked car) it holds the car where it is for good.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace eng {
class Transform;
}

class CarDriver : public eng::Component {
public:
    eng::Ref<eng::GameObject> wayPoints;
    float maxSpeed = 6;
    float turnRate = 90;  // degrees per second
    float arriveDistance = 2;

    void stop() { _stopped = true; }
    bool stopped() const { return _stopped; }
    int target() const { return _target; }

    void start() override;
    void fixedUpdate() override;

private:
    std::vector<eng::Ref<eng::Transform>> _points;
    bool _loop = false;
    bool _stopped = false;
    int _target = 0;
};
