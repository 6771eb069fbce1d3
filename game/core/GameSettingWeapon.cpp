/*
 * Binds the weapon tuning fields by name and keeps the static reference on the instance that woke
 * last.
 */
#include "game/core/GameSettingWeapon.h"

#include "engine/core/Reflection.h"

eng::Ref<GameSettingWeapon> GameSettingWeapon::gameSettingWeapon;

ENG_COMPONENT(GameSettingWeapon) {
    t.field("tweenTimeUp", &GameSettingWeapon::tweenTimeUp);
    t.field("tween", &GameSettingWeapon::tween);
    t.field("upPower", &GameSettingWeapon::upPower);
    t.field("drobRadius", &GameSettingWeapon::drobRadius);
    t.field("timeDrobEffect", &GameSettingWeapon::timeDrobEffect);
    t.field("twistSpeedSwich", &GameSettingWeapon::twistSpeedSwich);
}

void GameSettingWeapon::awake() { gameSettingWeapon = this; }

void GameSettingWeapon::onDestroy() {
    // An older instance destroyed after a newer one woke leaves the newer one's reference in
    // place.
    if (gameSettingWeapon == this) gameSettingWeapon.reset();
}
