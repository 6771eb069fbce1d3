#include "game/ui/level/CanvasForEffect.h"

#include "engine/core/Reflection.h"

eng::Ref<CanvasForEffect> CanvasForEffect::canvasForEffect;

ENG_COMPONENT(CanvasForEffect) {}
