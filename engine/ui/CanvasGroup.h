#pragma once
// Opacity and interaction for a whole subtree: alphas multiply down the
// hierarchy, interactable and blocksRaycasts are off if any group above says
// so, until a group that ignores its parents.
#include "engine/core/Component.h"

namespace eng {

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    static float effectiveAlpha(const GameObject& go);
    static bool effectiveInteractable(const GameObject& go);
    static bool effectiveBlocksRaycasts(const GameObject& go);
};

}  // namespace eng
