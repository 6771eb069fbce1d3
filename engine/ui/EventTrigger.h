#pragma once
// Pointer events of a UI object as events others subscribe to, for controls
// that are not buttons (the scope's cancel control reports enter and exit).
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerEvents.h"

namespace eng {

class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler {
public:
    Event<> pointerEnter;
    Event<> pointerExit;
    Event<> pointerDown;
    Event<> pointerUp;

    void onPointerEnter(PointerEventData&) override { pointerEnter.raise(); }
    void onPointerExit(PointerEventData&) override { pointerExit.raise(); }
    void onPointerDown(PointerEventData&) override { pointerDown.raise(); }
    void onPointerUp(PointerEventData&) override { pointerUp.raise(); }
};

}  // namespace eng
