/*
 * Copies the camera's world rotation to the object on update, using the main camera when none was
 * assigned before awake.
 */
#include "game/player/CameraFacingBeh.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

ENG_COMPONENT(CameraFacingBeh) { t.field("camera", &CameraFacingBeh::camera); }

void CameraFacingBeh::awake() {
    if (!camera) camera = eng::Camera::main();
}

void CameraFacingBeh::update() {
    if (eng::Camera* cam = camera.get()) transform().setRotation(cam->transform().rotation());
}
