#pragma once
// What the hero lobby and the weapon window do to the level behind them:
// the level's camera is switched off (the window draws its model with its
// own camera) and the level's ambient light is replaced by a plain one, so
// the model looks the same over every level; closing puts both back.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/RenderSettings.h"

namespace eng {
class Camera;
}

class OverlayWindowLight {
public:
    eng::Color _ambientSkyColor{};
    eng::Color _equatorColor{};
    eng::Color _groundColor{};
    eng::Color _light{};
    eng::Color _defColor{1, 1, 1, 1};
    eng::Ref<eng::Camera> _mainCamera;

    void disableMainCamera();
    void enableMainCamera();
    void replaceAmbient();
    void restoreAmbient();

private:
    bool _replaced = false;
};
