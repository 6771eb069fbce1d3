#pragma once
// The shoot button: a press sends the camera into the shot, unless the game
// holds still behind a window.
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

class ButtonToShotUI : public eng::Component, public eng::IPointerDownHandler, public eng::IPointerUpHandler {
public:
    void onPointerDown(eng::PointerEventData& e) override;
    void onPointerUp(eng::PointerEventData&) override {}
};
