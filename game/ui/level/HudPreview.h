#pragma once
// Puts the level's HUD into one of its screens through its own operations,
// for preview scenes and screenshots: "lobby", "scope", "win", "skin_box"
// (the win window with its skin box open) or "lose".
#include <string>

#include "engine/core/Component.h"

class HudPreview : public eng::Component {
public:
    std::string state = "lobby";
    // Placed before the HUD in the scene: the HUD's labels find the offline
    // texts when they are enabled.
    void awake() override;
    void start() override;
};
