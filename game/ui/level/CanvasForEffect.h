#pragma once
// Marks the canvas the reward and key effects fly to. The flying key moves
// in front of the camera towards "KEYS_UI/KeyCont/helper"; each frame the
// helper is put keyDepth units in front of the main camera, over the HUD's
// key icon (keyTarget), so the key lands on the counter at any screen shape.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class CanvasForEffect : public eng::Component {
public:
    static eng::Ref<CanvasForEffect> canvasForEffect;

    eng::Ref<eng::GameObject> keyTarget;
    float keyDepth = 1.0f;

    void awake() override;
    void lateUpdate() override;
    void onDestroy() override;
    // Puts the key slot over keyTarget now.
    void placeKeySlot();
};
