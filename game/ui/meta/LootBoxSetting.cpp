/*
 * Registers the screen's tuning values as fields and publishes the latest instance through a
 * static reference, which is cleared on destruction only if it still names this instance.
 */
#include "game/ui/meta/LootBoxSetting.h"

#include "engine/core/Reflection.h"

eng::Ref<LootBoxSetting> LootBoxSetting::lootBoxSetting;

ENG_COMPONENT(LootBoxSetting) {
    t.field("disablePartImage", &LootBoxSetting::disablePartImage);
    t.field("waitBtnNoTnx", &LootBoxSetting::waitBtnNoTnx);
    t.field("scaleFactor", &LootBoxSetting::scaleFactor);
    t.field("scaleSpeed", &LootBoxSetting::scaleSpeed);
}

void LootBoxSetting::awake() { lootBoxSetting = this; }

void LootBoxSetting::onDestroy() {
    if (lootBoxSetting == this) lootBoxSetting.reset();
}
