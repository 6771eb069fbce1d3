#pragma once
// For the cars' preview scene and its screenshots: sets a parked car off
// after a while, as a bullet from an explosive round would.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

class CarIdle;

class CarsPreview : public eng::Component {
public:
    eng::Ref<CarIdle> target;
    float detonateAt = 1;

    void start() override;

private:
    eng::Task detonateSequence();
};
