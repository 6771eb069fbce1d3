#pragma once
// Asks the SDK for its icon ad when the screen it sits on is created.
#include "engine/core/Component.h"

class CallBanner : public eng::Component {
public:
    void awake() override;
};
