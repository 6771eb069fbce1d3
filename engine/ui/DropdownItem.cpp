/*
 * Passes a clicked row's index to its owning dropdown, then hides the list.
 */
#include "engine/ui/DropdownItem.h"

#include "engine/ui/Dropdown.h"

namespace eng {

void DropdownItem::onPointerClick(PointerEventData&) {
    Dropdown* d = owner.get();
    if (!d) return;
    d->setValue(index);
    d->hide();
}

}  // namespace eng
