#pragma once
// The lose window of a contract's first level: nothing to lose, only a replay.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class GameControll;

class LoseFirstLvlUI : public eng::Component {
public:
    eng::Ref<GameControll> gc;

    void start() override;
    void onEnable() override;
    void onDisable() override;
    // Replays the level; presses while the reload is under way do nothing.
    void restart();

private:
    bool _restartStarted = false;
};
