#pragma once
// Scales a canvas to the screen: constant pixels, or a reference resolution
// blended between matching the width (0) and the height (1).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1;                 // ConstantPixelSize
    Vec2 referenceResolution{1280, 720};   // ScaleWithScreenSize
    float matchWidthOrHeight = 0;

    float computeScale(int screenWidth, int screenHeight) const;
};

}  // namespace eng
