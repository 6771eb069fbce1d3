/*
 * Looks up the shake on the current main camera at each call and forwards to it, keeping nothing
 * between calls.
 */
#include "game/core/SessionShake.h"

#include "engine/render/Camera.h"

SessionShake* SessionShake::onMainCamera() {
    eng::Camera* cam = eng::Camera::main();
    return cam ? cam->getComponent<SessionShake>() : nullptr;
}

void SessionShake::shakeMainCamera() {
    if (SessionShake* s = onMainCamera()) s->Shake();
}

void SessionShake::vibrateMainCamera() {
    if (SessionShake* s = onMainCamera()) s->vibrate();
}
