/*
 * Passes HUD calls on to the level's MainUI and guards each one against a missing HUD. Nothing is
 * cached: every call reads the MainUI instance anew, so a HUD that appears or goes between calls
 * is noticed. Look-ups below the scope and the shooting HUD go through scope() and shotWindows(),
 * which pass a missing object on as nullptr.
 */
#include "game/player/PlayerHud.h"

#include "engine/anim/Animator.h"
#include "engine/core/Content.h"
#include "engine/core/Transform.h"
#include "game/player/HeroHealBar.h"
#include "game/ui/level/MainUI.h"

namespace {
MainUI* ui() { return MainUI::mainUI.get(); }
}  // namespace

bool PlayerHud::present() { return ui() != nullptr; }
eng::GameObject* PlayerHud::scope() { return ui() ? ui()->scope.get() : nullptr; }
eng::GameObject* PlayerHud::options() { return ui() ? ui()->options.get() : nullptr; }
eng::GameObject* PlayerHud::shotWindows() { return ui() ? ui()->shotWindows.get() : nullptr; }
void PlayerHud::lobbyHide() { if (ui()) ui()->lobbyHide(); }
void PlayerHud::helperShow() { if (ui()) ui()->helperShow(); }
void PlayerHud::helperHide() { if (ui()) ui()->helperHide(); }
void PlayerHud::enableReloadBar() { if (ui()) ui()->enableReloadBar(); }
void PlayerHud::disableBar() { if (ui()) ui()->disableBar(); }
void PlayerHud::winUI() { if (ui()) ui()->winUI(); }
void PlayerHud::setAmoUI(int amo) { if (ui()) ui()->setAmoUI(amo); }
// A null shooter is ignored. The cast is needed because MainUI takes a non-const transform.
void PlayerHud::setDamageHeroUI(const eng::Transform* shooter) {
    if (ui() && shooter) ui()->setDamageHeroUI(const_cast<eng::Transform*>(shooter));
}
void PlayerHud::showSecondLife() { if (ui()) ui()->showSecondLife(); }
void PlayerHud::resuractionEnd() { if (ui()) ui()->resuractionEnd(); }

eng::GameObject* PlayerHud::scopeExit() {
    eng::GameObject* s = scope();
    return s ? eng::Content::child(*s, "Exit") : nullptr;
}

// Null both without a HUD and without a shooting window, so callers must test the result.
HeroHealBar* PlayerHud::healthBar() {
    eng::GameObject* windows = shotWindows();
    return windows ? eng::Content::childComponent<HeroHealBar>(*windows, "Health", "HeroHealBar") : nullptr;
}

void PlayerHud::showScope(bool show) {
    eng::GameObject* s = scope();
    if (!s) return;
    s->setActive(show);
    // The flag is set only after the overlay is active, and only on showing; hiding leaves the
    // animator's "ToShot" as it was.
    if (show)
        if (auto* anim = s->getComponent<eng::Animator>()) anim->setBool("ToShot", true);
}

void PlayerHud::showOptions(bool show) {
    if (eng::GameObject* o = options()) o->setActive(show);
}

void PlayerHud::showShotWindows() {
    if (eng::GameObject* w = shotWindows()) w->setActive(true);
}
