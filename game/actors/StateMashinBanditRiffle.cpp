/*
 * Registers the rifle behaviour, which inherits its whole logic from StateMashinBandit.
 */
#include "game/actors/StateMashinBanditRiffle.h"

#include "engine/anim/StateBehaviourRegistry.h"
#include "engine/core/Reflection.h"

ENG_STATE_BEHAVIOUR(StateMashinBanditRiffle);
