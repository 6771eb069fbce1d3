/*
 * Replays the level from the lose window and keeps a feed ad up while the window is enabled.
 */
#include "game/ui/level/LoseFirstLvlUI.h"

#include "engine/core/Reflection.h"
#include "game/ads/OrvikSDKManager.h"
#include "game/core/GameControll.h"

ENG_COMPONENT(LoseFirstLvlUI) { t.method("restart", &LoseFirstLvlUI::restart); }

void LoseFirstLvlUI::start() { gc = GameControll::gameControll.get(); }

void LoseFirstLvlUI::onEnable() {
    if (OrvikSDKManager* sdk = OrvikSDKManager::Instance()) sdk->showFeedAd("游戏失败-原生插屏", 1, "level_fail_mfzs");
}

void LoseFirstLvlUI::onDisable() {
    if (OrvikSDKManager* sdk = OrvikSDKManager::Instance()) sdk->closeFeedAd("", nullptr);
}

void LoseFirstLvlUI::restart() {
    // A second fader would load the level a second time.
    if (_restartStarted) return;
    // The controller may not have existed when start ran. The flag is set only once one is found,
    // so a press without it can be repeated.
    if (!gc) gc = GameControll::gameControll.get();
    if (!gc) return;
    _restartStarted = true;
    gc->restart(true, false);
}
