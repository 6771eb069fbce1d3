/*
 * Registers the boss behaviour; its one difference, aimPlaysIdle, sits in the header.
 */
#include "game/actors/StateMashinBanditBoss.h"

#include "engine/anim/StateBehaviourRegistry.h"
#include "engine/core/Reflection.h"

ENG_STATE_BEHAVIOUR(StateMashinBanditBoss);
