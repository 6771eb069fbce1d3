#pragma once
// Small components for the runtime demo scene: they move, wait in sequences
// and log, which proves a content file reaches running code.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng::demo {

// Spins its object about an axis.
class Spinner : public Component {
public:
    Vec3 axis{0, 1, 0};
    float degreesPerSecond = 90;
    void update() override;
};

// Walks back and forth between two points, logging each turn.
class Patrol : public Component {
public:
    Vec3 pointA{0};
    Vec3 pointB{0, 0, 5};
    float speed = 2;
    float pause = 0.5f;
    void start() override;

private:
    Task walk();
};

// Counts down in scaled seconds, then destroys a target and logs.
class Countdown : public Component {
public:
    float seconds = 3;
    Ref<GameObject> target;
    void start() override;

private:
    Task run();
};

}  // namespace eng::demo
