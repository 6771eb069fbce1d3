#pragma once
// The relax state of the pistol bandits' graph.
#include "game/actors/StateMashinBandit.h"

class StateMashinBanditPistol : public StateMashinBandit {};
