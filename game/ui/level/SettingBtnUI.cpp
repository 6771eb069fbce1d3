/*
 * Matches a switch's on and off objects to the controller's current setting, on creation and again
 * on each click.
 */
#include "game/ui/level/SettingBtnUI.h"

#include "engine/core/Reflection.h"
#include "game/core/GameControll.h"

ENG_COMPONENT(SettingBtnUI) {
    t.field("enable", &SettingBtnUI::enable);
    t.field("disable", &SettingBtnUI::disable);
    t.method("refresh", &SettingBtnUI::refresh);
    t.method("onClick", &SettingBtnUI::onClick);
}

void SettingBtnUI::awake() {
    _gc = GameControll::gameControll.get();
    refresh();
}

void SettingBtnUI::refresh() {
    GameControll* gc = _gc ? _gc.get() : GameControll::gameControll.get();
    // Without a level controller the perk-shop screen owns the switches; it
    // refreshes them itself.
    if (!gc) return;
    bool on = true;
    // The object's own name chooses which setting is read; under any other name both objects are
    // left as they are.
    if (name() == "SOUND_Btn") on = gc->MusicEnable();
    else if (name() == "VIBRO_Btn") on = gc->VibroEnable();
    else return;
    if (enable) enable->setActive(on);
    if (disable) disable->setActive(!on);
}
