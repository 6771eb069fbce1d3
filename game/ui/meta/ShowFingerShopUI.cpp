/*
 * Forwards a card's showFinger event to the live ShopLobbyUI, if there is one, and ignores objects
 * not named Slot_main_3.
 */
#include "game/ui/meta/ShowFingerShopUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "game/ui/meta/ShopLobbyUI.h"

ENG_COMPONENT(ShowFingerShopUI) { t.method("showFinger", &ShowFingerShopUI::showFinger); }

void ShowFingerShopUI::showFinger() {
    if (gameObject().name() != "Slot_main_3") return;
    if (ShopLobbyUI* shop = ShopLobbyUI::shopLobby.get()) shop->showFinder();
}
