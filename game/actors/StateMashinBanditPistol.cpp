/*
 * Registers the pistol behaviour; state choice and playback come from StateMashinBandit.
 */
#include "game/actors/StateMashinBanditPistol.h"

#include "engine/anim/StateBehaviourRegistry.h"
#include "engine/core/Reflection.h"

ENG_STATE_BEHAVIOUR(StateMashinBanditPistol);
