#include "game/actors/StateMashinBanditBoss.h"

#include "engine/anim/StateBehaviourRegistry.h"

ENG_STATE_BEHAVIOUR(StateMashinBanditBoss);
