#pragma once
// A civilian's face from the atlas: one woman's face, two men's faces.
#include "engine/core/Component.h"

class RandomizerFaceCivil : public eng::Component {
public:
    void awake() override;
    bool isMan() const { return _isMan; }

private:
    bool _isMan = false;
};
