#pragma once
// The floating damage number over a hit bandit: it drifts upwards and is
// gone after two seconds; hidden altogether while the UI is hidden for
// recording.
#include "engine/core/Component.h"

class TextDamageUI : public eng::Component {
public:
    static constexpr float LifeSeconds = 2.0f;
    static constexpr float RisePerFrame = 0.01f;

    void start() override;
    void update() override;
};
