#pragma once
// The HUD calls of the rifle, the hero and their feedback, in one place.
// Every call goes to the level's MainUI; without a HUD in the scene (tools,
// tests of the rifle alone) the calls do nothing and the look-ups answer none.
#include "engine/core/GameObject.h"

namespace eng {
class Transform;
}
class HeroHealBar;

class PlayerHud {
public:
    static bool present();
    // The scope overlay, its cancel control, the option buttons, the shooting HUD.
    static eng::GameObject* scope();
    static eng::GameObject* scopeExit();
    static eng::GameObject* options();
    static eng::GameObject* shotWindows();
    static HeroHealBar* healthBar();

    static void showScope(bool show);
    static void showOptions(bool show);
    static void showShotWindows();
    static void lobbyHide();
    static void helperShow();
    static void helperHide();
    static void enableReloadBar();
    static void disableBar();
    static void winUI();
    static void setAmoUI(int amo);
    static void setDamageHeroUI(const eng::Transform* shooter);
    static void showSecondLife();
    static void resuractionEnd();
};
