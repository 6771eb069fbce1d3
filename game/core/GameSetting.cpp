/*
 * Publishes one settings object through a static reference and binds its tunable fields by name
 * for the reflection layer. The reference is set on waking and cleared on destruction, so it can
 * be empty between scenes. The developer-build test is static and needs no instance; a static
 * initializer below hands it to the sheet loader.
 */
#include "game/core/GameSetting.h"

#include "engine/core/Reflection.h"
#include "engine/platform/Platform.h"
#include "game/config/GoogleSheetToJson.h"

eng::Ref<GameSetting> GameSetting::gameSetting;

// The names follow the order of the enumerators, so keep both lists in step.
ENG_ENUM_NAMES(GameSetting::ambilanceType, "day", "night", "congresman")

ENG_COMPONENT(GameSetting) {
    t.field("limitTOP", &GameSetting::limitTOP);
    t.field("limitDOWN", &GameSetting::limitDOWN);
    t.field("limitRIGHT", &GameSetting::limitRIGHT);
    t.field("limitLEFT", &GameSetting::limitLEFT);
    t.field("WaitToWin", &GameSetting::WaitToWin);
    t.field("fovCorrector", &GameSetting::fovCorrector);
    t.field("impactRiffle", &GameSetting::impactRiffle);
    t.field("tommiGunSpereadX", &GameSetting::tommiGunSpereadX);
    t.field("tommiGunSpereadY", &GameSetting::tommiGunSpereadY);
    t.field("tommiGunFovNeed", &GameSetting::tommiGunFovNeed);
    t.field("tommiGunFov", &GameSetting::tommiGunFov);
    t.field("shakeEnable", &GameSetting::shakeEnable);
    t.field("tommiGunCamShakeX", &GameSetting::tommiGunCamShakeX);
    t.field("tommiGunCamShakeY", &GameSetting::tommiGunCamShakeY);
    t.field("IsBossLevel", &GameSetting::IsBossLevel);
    t.field("ambilance", &GameSetting::ambilance);
    t.field("WaitToAttempt", &GameSetting::WaitToAttempt);
    t.field("phiziks", &GameSetting::phiziks);
    t.field("currLocalization", &GameSetting::currLocalization);
    t.method("setLocalization", &GameSetting::setLocalization);
}

void GameSetting::setLocalization() { currLocalization = "zh-CHT"; }

// The latest instance to wake takes the reference, and whatever currLocalization held before is
// replaced with "zh-CHT".
void GameSetting::awake() {
    gameSetting = this;
    setLocalization();
}

void GameSetting::onDestroy() {
    // An instance that lost the reference to a newer one must not clear it.
    if (gameSetting == this) gameSetting.reset();
}

// With DevMenuEnable off the answer is false without asking the platform.
bool GameSetting::isDeveloperBuild() { return DevMenuEnable && eng::Platform::isDebugBuild(); }

namespace {
// The sheet loader sits below the game core and asks it through this hook.
const bool kLoaderAsks = (GoogleSheetToJson::developerBuild = &GameSetting::isDeveloperBuild, true);
}  // namespace
