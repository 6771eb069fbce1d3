/*
 * Saves the level's camera and ambient colours, swaps them out, and puts them back later. Each
 * disable or replace call is paired with its enable or restore call, and the saved values live in
 * this object between the two.
 */
#include "game/ui/meta/OverlayWindowLight.h"

#include "engine/render/Camera.h"

void OverlayWindowLight::disableMainCamera() {
    eng::Camera* cam = eng::Camera::main();
    if (!cam) return;
    _mainCamera = cam;
    cam->setEnabled(false);
}

void OverlayWindowLight::enableMainCamera() {
    if (eng::Camera* cam = _mainCamera.get()) cam->setEnabled(true);
}

void OverlayWindowLight::replaceAmbient() {
    eng::RenderSettings& rs = eng::RenderSettings::current();
    // The mode decides which colours are saved. restoreAmbient() tests it again, so it must stay
    // unchanged in between.
    if (rs.ambientMode == eng::AmbientMode::Trilight) {
        _ambientSkyColor = rs.ambientSkyColor;
        _equatorColor = rs.ambientEquatorColor;
        _groundColor = rs.ambientGroundColor;
        rs.ambientSkyColor = rs.ambientEquatorColor = rs.ambientGroundColor = _defColor;
    } else {
        _light = rs.ambientLight;
        rs.ambientLight = _defColor;
    }
    _replaced = true;
}

void OverlayWindowLight::restoreAmbient() {
    // Without a preceding replaceAmbient() the saved colours are only defaults, so nothing is
    // written.
    if (!_replaced) return;
    _replaced = false;
    eng::RenderSettings& rs = eng::RenderSettings::current();
    if (rs.ambientMode == eng::AmbientMode::Trilight) {
        rs.ambientSkyColor = _ambientSkyColor;
        rs.ambientEquatorColor = _equatorColor;
        rs.ambientGroundColor = _groundColor;
    } else {
        rs.ambientLight = _light;
    }
}
