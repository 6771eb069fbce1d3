#pragma once
// Queues every canvas's graphics into Draw2D at the end of the frame, after
// all updates have moved and changed them.
#include "engine/core/System.h"

namespace eng {

class CanvasSystem : public System {
public:
    int order() const override { return 200; }
    void lateUpdate(float dt) override;
};

}  // namespace eng
