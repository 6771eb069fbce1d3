/*
 * Passes the value an animation reports on to the win window above this object.
 */
#include "game/ui/level/Spidomtr.h"

#include "engine/core/Reflection.h"
#include "game/ui/level/VicrotyUIFPS.h"

ENG_COMPONENT(Spidomtr) { t.method("setXX", &Spidomtr::setXX); }

void Spidomtr::start() { _window = getComponentInParent<VicrotyUIFPS>(); }

void Spidomtr::setXX(int val) {
    // Looked up again for a call that comes before start.
    if (!_window) _window = getComponentInParent<VicrotyUIFPS>();
    if (VicrotyUIFPS* w = _window.get()) w->setXX(val);
}
