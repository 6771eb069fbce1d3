/*
 * Waits one frame, writes a made-up mid-game state into the level controller, then asks the HUD
 * for the window named by `window`. The record is filled before the window is asked for, so the
 * window can show it from the start. Without a level controller or a HUD it logs a warning and
 * opens nothing.
 */
#include "game/ui/meta/LobbyWindowPreview.h"

#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "game/core/GameControll.h"
#include "game/ui/level/MainUI.h"
#include "game/ui/meta/WeaponShopController.h"

ENG_COMPONENT(LobbyWindowPreview) { t.field("window", &LobbyWindowPreview::window); }

void LobbyWindowPreview::start() { startSequence(open()); }

eng::Task LobbyWindowPreview::open() {
    // One frame for the HUD and the controller to finish starting.
    co_await eng::NextFrame();
    GameControll* gc = GameControll::gameControll.get();
    MainUI* hud = MainUI::mainUI.get();
    if (!gc || !hud) {
        eng::Debug::logWarning("LobbyWindowPreview: the scene needs a level controller and a HUD");
        co_return;
    }
    Save& record = gc->getSave();
    record.lootBoxHeroOpen = std::vector<std::string>{"H_3", "H_5", "", "", ""};
    gc->setToken(40);
    gc->setOpenNormalWeapon({2, 2, 0, 2, 0, 0});
    gc->setCurrWeapon(window == "epic" ? 7 : 1);
    gc->setOpenEpicWeapon({4, 6, 2, 0, 1});
    if (window == "heroes") {
        hud->openNewLobbyWindows();
    } else {
        // Every name other than "heroes" ends here. The epic tab is loaded after the window was
        // asked to open.
        hud->openWeaponWindows();
        if (window == "epic")
            if (auto* shop = eng::findObjectOfType<WeaponShopController>()) shop->loadEpicSlot();
    }
}
