#pragma once
// The relax state of the tommy-gun bandits' graph.
#include "game/actors/StateMashinBandit.h"

class StateMashinBanditTommiGun : public StateMashinBandit {};
