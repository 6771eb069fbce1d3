#include "game/actors/StateMashinBanditPistol.h"

#include "engine/anim/StateBehaviourRegistry.h"

ENG_STATE_BEHAVIOUR(StateMashinBanditPistol);
