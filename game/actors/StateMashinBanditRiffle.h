#pragma once
// The relax state of the rifle bandits' graph.
#include "game/actors/StateMashinBandit.h"

class StateMashinBanditRiffle : public StateMashinBandit {};
