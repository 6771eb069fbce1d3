#include "game/actors/StateMashinBanditTommiGun.h"

#include "engine/anim/StateBehaviourRegistry.h"

ENG_STATE_BEHAVIOUR(StateMashinBanditTommiGun);
