/*
 * Registers the tommy-gun behaviour, which adds nothing to StateMashinBandit's logic.
 */
#include "game/actors/StateMashinBanditTommiGun.h"

#include "engine/anim/StateBehaviourRegistry.h"
#include "engine/core/Reflection.h"

ENG_STATE_BEHAVIOUR(StateMashinBanditTommiGun);
