#include "game/actors/StateMashinBanditRiffle.h"

#include "engine/anim/StateBehaviourRegistry.h"

ENG_STATE_BEHAVIOUR(StateMashinBanditRiffle);
