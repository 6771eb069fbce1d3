/*
 * Passes a click to the current UIAgeTips, and ignores it when there is none.
 */
#include "game/protection/AgeButton.h"

#include "engine/core/Reflection.h"
#include "game/protection/UIAgeTips.h"

ENG_COMPONENT(AgeButton) {}

void AgeButton::onPointerClick(eng::PointerEventData&) {
    if (UIAgeTips::instance) UIAgeTips::instance->Show();
}
