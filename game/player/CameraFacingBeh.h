#pragma once
// Turns its object to face the same way as the camera each frame (billboards).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Camera;
}

class CameraFacingBeh : public eng::Component {
public:
    eng::Ref<eng::Camera> camera;

    void awake() override;
    void update() override;
};
