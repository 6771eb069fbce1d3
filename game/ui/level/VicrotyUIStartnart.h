#pragma once
// The sniper level's win window: the level reward plus money per enemy minus
// a penalty per civilian killed, the wanted-level stars, one collect button.
#include "game/ui/level/VictoryWindow.h"

class LevelBuilder;

class VicrotyUIStartnart : public VictoryWindow {
public:
    int lvlReward = 0;
    int killReward = 0;
    int civilReward = 0;
    int totalReward = 0;
    int killBanditFactor = 0;
    int killCivilFactor = 0;
    int civilStar = 0;
    int lvlStar = 0;
    eng::Ref<LevelBuilder> lvlBuild;
    bool climeStart = false;

    void start() override;
    void climeOn();

    // The window's figures from the session, without touching the screen.
    void computeRewards();
};
