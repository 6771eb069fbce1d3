#pragma once
// Marks the canvas the reward and key effects fly to.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class CanvasForEffect : public eng::Component {
public:
    static eng::Ref<CanvasForEffect> canvasForEffect;
    void awake() override { canvasForEffect = this; }
    void onDestroy() override {
        if (canvasForEffect.get() == this) canvasForEffect.reset();
    }
};
