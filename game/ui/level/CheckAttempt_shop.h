#pragma once
// The badge on the shop button: shown while some level skin is unlocked but
// not yet taken (state 1).
#include "engine/core/Component.h"

class CheckAttempt_shop : public eng::Component {
public:
    void awake() override;
    // Shows or hides this object by the skin states; the skin shop calls it
    // when it closes.
    void checkAttempt();
};
