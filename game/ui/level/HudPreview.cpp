#include "game/ui/level/HudPreview.h"

#include "engine/core/Debug.h"
#include "engine/core/Reflection.h"
#include "game/config/GoogleSheetToJson.h"
#include "game/ui/level/MainUI.h"
#include "game/ui/level/VictoryUI.h"

ENG_COMPONENT(HudPreview) { t.field("state", &HudPreview::state); }

void HudPreview::awake() {
    if (!GoogleSheetToJson::localisationConfig) GoogleSheetToJson::loadlLocalLocalisation();
}

void HudPreview::start() {
    MainUI* hud = MainUI::mainUI.get();
    if (!hud) {
        eng::Debug::logWarning("HudPreview: no HUD in the scene");
        return;
    }
    if (state == "lobby") {
        // The lobby's own component picks the contract bar in a level; the
        // preview shows the first so the layout can be seen.
        if (hud->lobbyWindows) {
            bool any = false;
            for (const char* bar : {"Contract_bar_1", "Contract_bar_2", "Contract_bar_3"})
                if (eng::GameObject* g = hud->lobbyWindows->findChild(bar)) any = any || g->activeSelf();
            if (!any)
                if (eng::GameObject* first = hud->lobbyWindows->findChild("Contract_bar_1")) first->setActive(true);
        }
        return;
    }
    if (hud->shotWindows) hud->shotWindows->setActive(true);
    hud->lobbyHide();
    if (state == "scope") {
        // As the sniper camera does when it zooms in.
        if (hud->scope) hud->scope->setActive(true);
        if (hud->options) hud->options->setActive(false);
        hud->helperShow();
    } else if (state == "win") {
        hud->winUI();
    } else if (state == "skin_box") {
        // The win window as the last level of a box group leaves it: the box open.
        hud->winUI();
        if (VictoryUI* box = hud->winWindows ? hud->winWindows->getComponent<VictoryUI>() : nullptr) {
            box->isOpening = true;
            box->FilledAnimEnd();
        }
    } else if (state == "lose") {
        hud->showLoseUI();
    } else {
        eng::Debug::logWarning("HudPreview: unknown state '" + state + "'");
    }
}
