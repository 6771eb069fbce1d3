#pragma once
// A control that raises onClick when pressed and released over it while interactable.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace eng {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;
    // Content wiring: on click, call `method` on the object at `target`
    // (a path in the file) through sendMessage.
    struct Call {
        Ref<GameObject> target;
        std::string method;
        std::string argument;  // "" for none
    };
    std::vector<Call> onClickCalls;

    void onPointerClick(PointerEventData& e) override;
    // Acts as a click (keyboard, tests, the autoplay bot).
    void press();
};

}  // namespace eng
