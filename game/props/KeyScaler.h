#pragma once
// A small pop: the object grows by 30 % just after it appears and shrinks
// back to its size.
#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

class KeyScaler : public eng::Component {
public:
    float scaleSpeed = 0.01f;

    void awake() override;
    void update() override;

private:
    eng::Task popSequence();
};
