#pragma once
// While this panel is shown, game time stands still.
#include "engine/core/Component.h"

class AgePanel : public eng::Component {
public:
    void onEnable() override;
    void onDisable() override;
};
