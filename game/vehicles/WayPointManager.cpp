/*
 * Exposes `loop` to loaded data under the field name "loop".
 */
#include "game/vehicles/WayPointManager.h"

#include "engine/core/Reflection.h"

ENG_COMPONENT(WayPointManager) { t.field("loop", &WayPointManager::loop); }
