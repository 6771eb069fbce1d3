#pragma once
// The key model a bandit carries: kept and shown when the bandit has the
// level's key, removed at once otherwise.
#include "engine/core/Component.h"

class KeyControllInHuman : public eng::Component {
public:
    void awake() override;
};
