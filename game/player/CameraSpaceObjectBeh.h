#pragma once
// Keeps an object's size on screen under zoom: its scale follows the
// camera's field of view (scale 1 at `ratioConstant` degrees).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Camera;
}

class CameraSpaceObjectBeh : public eng::Component {
public:
    eng::Ref<eng::Camera> camera;
    float ratioConstant = 38;

    void awake() override;
    void update() override;
};
