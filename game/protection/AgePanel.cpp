#include "game/protection/AgePanel.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

ENG_COMPONENT(AgePanel) {}

void AgePanel::onEnable() { eng::Time::setTimeScale(0); }

// Back to normal speed, whatever scale was set before the panel opened.
void AgePanel::onDisable() { eng::Time::setTimeScale(1); }
