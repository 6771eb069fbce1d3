#pragma once
// One row of an open Dropdown's list: a click chooses its option.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace eng {

class Dropdown;

class DropdownItem : public Component, public IPointerClickHandler {
public:
    Ref<Dropdown> owner;
    int index = 0;
    void onPointerClick(PointerEventData& e) override;
};

}  // namespace eng
