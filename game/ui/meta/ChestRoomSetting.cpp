#include "game/ui/meta/ChestRoomSetting.h"

#include "engine/core/Reflection.h"

eng::Ref<ChestRoomSetting> ChestRoomSetting::chestRoomSetting;

ENG_COMPONENT(ChestRoomSetting) {
    t.field("tweenWeaponPart", &ChestRoomSetting::tweenWeaponPart);
    t.field("timeTween", &ChestRoomSetting::timeTween);
    t.field("timeWaitPopupOpen", &ChestRoomSetting::timeWaitPopupOpen);
    t.field("scaleFactor", &ChestRoomSetting::scaleFactor);
    t.field("scaleSpeed", &ChestRoomSetting::scaleSpeed);
}

void ChestRoomSetting::awake() { chestRoomSetting = this; }

void ChestRoomSetting::onDestroy() {
    if (chestRoomSetting == this) chestRoomSetting.reset();
}
