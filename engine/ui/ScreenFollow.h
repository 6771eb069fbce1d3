#pragma once
// Keeps a UI rectangle over a point of the 3D world as the main camera sees
// it (floating damage numbers, name tags); hidden while the point is behind
// the camera.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {

class Graphic;

class ScreenFollow : public Component {
public:
    Ref<Transform> target;  // the world point; the object's own parent chain when empty
    Vec3 offset{0};         // in world units, added to the target's position

    void lateUpdate() override;

private:
    Transform* followed() const;
};

}  // namespace eng
