/*
 * Computes how many screen pixels one canvas unit covers, either as a fixed factor or from the
 * screen size against a reference resolution.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/core/Reflection.h"

ENG_ENUM_NAMES(eng::CanvasScaler::ScaleMode, "ConstantPixelSize", "ScaleWithScreenSize")

namespace eng {

float CanvasScaler::computeScale(int screenWidth, int screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    // Sizes of zero or less would break the divisions and logarithms below, so they give a neutral
    // scale.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0) return 1;
    // Blend in log space so that halving one side and doubling the other cancel out.
    float logW = std::log2(float(screenWidth) / referenceResolution.x);
    float logH = std::log2(float(screenHeight) / referenceResolution.y);
    float m = math::clamp01(matchWidthOrHeight);
    // A 2560x720 screen against 1280x720 gives logW 1 and logH 0; with a match of 0.5 the scale is
    // 2 to the power 0.5, about 1.41.
    return std::exp2(logW + (logH - logW) * m);
}

ENG_COMPONENT(CanvasScaler) {
    t.field("uiScaleMode", &CanvasScaler::uiScaleMode);
    t.field("scaleFactor", &CanvasScaler::scaleFactor);
    t.field("referenceResolution", &CanvasScaler::referenceResolution);
    t.field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

}  // namespace eng
