/*
 * Scales the object by the camera's field of view divided by ratioConstant: 19 degrees with 38
 * gives 0.5, and a zero constant leaves it unchanged.
 */
#include "game/player/CameraSpaceObjectBeh.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

ENG_COMPONENT(CameraSpaceObjectBeh) { t.field("ratioConstant", &CameraSpaceObjectBeh::ratioConstant); }

void CameraSpaceObjectBeh::awake() { camera = eng::Camera::main(); }

void CameraSpaceObjectBeh::update() {
    eng::Camera* cam = camera.get();
    if (!cam || ratioConstant == 0) return;
    transform().setLocalScale(eng::Vec3(1) * (cam->fieldOfView / ratioConstant));
}
