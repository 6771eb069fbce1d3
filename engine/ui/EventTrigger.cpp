/*
 * Registers EventTrigger as a component with no reflected fields.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/core/Reflection.h"

namespace eng {
ENG_COMPONENT(EventTrigger) {}
}  // namespace eng
