#pragma once
// The HUD calls the level controller makes. MainUI implements it; without a
// HUD in the scene the calls are skipped.
#include <string>

class SessionHud {
public:
    virtual ~SessionHud() = default;

    virtual void setEnemyKillTextUI(int all, int kill) = 0;
    virtual void setCivilKillTextUI(int count) = 0;
    // The last-chance element goes out of sight when the level is won.
    virtual void hideLastChance() = 0;
    virtual void blockRestart() = 0;
    virtual void showLoseUI() = 0;
    virtual void gdbrShow() = 0;
    virtual void swichWinWindowsBoss() = 0;
    virtual void setKeyUIScope(int keyCount) = 0;
};
