#pragma once
// The age-rating badge: a click opens the age-rating notice.
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

class AgeButton : public eng::Component, public eng::IPointerClickHandler {
public:
    void onPointerClick(eng::PointerEventData& e) override;
};
