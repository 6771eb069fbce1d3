#pragma once
// A money counter that shrinks back after a bump: while its x scale is above
// 1, every axis drops by _speed each frame.
#include "engine/core/Component.h"

class MoneyUISetTextAndScale : public eng::Component {
public:
    float _speed = 0.01f;

    // Takes the screen's scaleSpeed when the scene has counter settings.
    void start() override;
    void update() override;
};
