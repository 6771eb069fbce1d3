/*
 * Names the next button to tap on the shop, chest room or loot-box screen, looked for in that
 * order. Each call hands out at most one button, and nullptr means wait or nothing to do. Asking
 * changes state: shop cards and ad offers are marked as used when they are handed out or passed
 * over, so a caller should tap what it gets. Those marks are cleared when a different shop or
 * chest room object turns up.
 */
#include "game/dev/BotMetaScreens.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/ui/Selectable.h"
#include "game/core/GameSetting.h"
#include "game/ui/meta/ChestOpening.h"
#include "game/ui/meta/ChestRoomController.h"
#include "game/ui/meta/LootBoxController.h"
#include "game/ui/meta/MetaScreen.h"
#include "game/ui/meta/ShopLobbyUI.h"

namespace bot {

namespace {

// A hidden object counts as absent, and a null root is accepted, so callers can pass on a failed
// findChild unchecked.
eng::GameObject* onScreen(eng::GameObject* root, const std::string& path) {
    eng::GameObject* g = root ? root->findChild(path) : nullptr;
    return g && g->activeInHierarchy() ? g : nullptr;
}

bool takes(eng::GameObject* button) {
    auto* s = button ? button->getComponent<eng::Selectable>() : nullptr;
    return s && s->isInteractable();
}

}  // namespace

eng::GameObject* BotMetaScreens::next() {
    if (ShopLobbyUI* shop = ShopLobbyUI::shopLobby.get()) return inShop(*shop);
    if (ChestRoomController* room = ChestRoomController::chestRoomController.get()) return inChestRoom(*room);
    if (LootBoxController* box = LootBoxController::lootBoxController.get()) return inLootBox(*box);
    return nullptr;
}

eng::GameObject* BotMetaScreens::inShop(ShopLobbyUI& shop) {
    // A different shop object means a new visit. Without the reset, cards finished in the last
    // shop would be passed over in this one.
    if (shop_ != &shop) {
        shop_ = &shop;
        cardsDone_.clear();
        adMoneyTaken_ = false;
    }
    if (shop._showRewartStart) return nullptr;
    eng::GameObject* root = &shop.gameObject();
    // The flag is set before the lookup, so the offer is looked for once a visit, whether or not
    // its button is showing.
    if (!adMoneyTaken_ && GameSetting::isDeveloperBuild()) {
        adMoneyTaken_ = true;
        if (eng::GameObject* ad = onScreen(root, "+300_Button")) return ad;
    }
    for (int card = 1; card <= 3; ++card) {
        if (cardsDone_.count(card)) continue;
        // The card is marked before its buttons are looked at, so a tap that has no effect cannot
        // hold the bot on it. If card 1 can be bought and card 2 offers nothing, the first call
        // returns card 1's button, and the second logs card 2 and goes on to card 3.
        cardsDone_.insert(card);
        const std::string buttons = "Slot_main_" + std::to_string(card) + "/Buttons/";
        eng::GameObject* money = onScreen(root, buttons + "Slot_money_Button");
        // A money button that shows but takes no press falls through to the free and ad buttons.
        if (money && takes(money)) return money;
        if (eng::GameObject* free = onScreen(root, buttons + "Slot_free_Button")) return free;
        eng::GameObject* ad = onScreen(root, buttons + "Slot_AD_Button");
        if (ad && GameSetting::isDeveloperBuild()) return ad;
        eng::Debug::log("autoplay: shop card " + std::to_string(card) + " (" + shop.offer(card) + ") left");
    }
    return onScreen(root, "EXIT_Button");
}

eng::GameObject* BotMetaScreens::inChestRoom(ChestRoomController& room) {
    if (room_ != &room) {
        room_ = &room;
        keysAdTaken_ = false;
    }
    eng::GameObject* root = &room.gameObject();
    if (eng::GameObject* popup = onScreen(root, "Canvas_popaps/POPAPS/POPAP_weapon")) {
        // The popup waits for the claim once its animation has stopped.
        auto* anim = popup->getComponent<eng::Animator>();
        return anim && anim->speed == 0 ? onScreen(popup, "Claim_Button") : nullptr;
    }
    // Keys are weighed against openings still under way. With 3 keys and 1 opening pending another
    // chest is tapped; with 3 and 3 the bot waits, instead of tapping more chests than it has keys
    // for.
    if (room.getKey() - room.openingsPending() > 0) {
        if (room._clickToBoxStart) return nullptr;
        eng::GameObject* chests = room._chestCont.get();
        for (int n = 1; chests && n <= 9; ++n) {
            eng::GameObject* chest = onScreen(chests, "CHEST_" + std::to_string(n));
            // The lowest-numbered chest that is showing and unopened is taken.
            auto* opening = chest ? chest->getComponent<ChestOpening>() : nullptr;
            if (opening && !opening->opened()) return chest;
        }
        return nullptr;
    }
    // The room is left only once the keys are spent, no opening is pending, no part is flying and
    // the buttons accept a tap.
    if (room.getKey() > 0 || room.openingsPending() > 0 || room.isFlyPart() || !room.canTabBtnAds) return nullptr;
    eng::GameObject* buttons = root->findChild("Canvas_chestroom/CHEST_window/BUTTONS");
    // Here the flag is set only when the button is really handed out, so an ad button that appears
    // late is still taken.
    if (eng::GameObject* ad = onScreen(buttons, "AD_keys_Button"); ad && !keysAdTaken_ && GameSetting::isDeveloperBuild()) {
        keysAdTaken_ = true;
        return ad;
    }
    return onScreen(buttons, "Next_Button");
}

eng::GameObject* BotMetaScreens::inLootBox(LootBoxController& box) {
    eng::GameObject* root = &box.gameObject();
    if (eng::GameObject* popup = onScreen(root, "Canvas_popaps/POPAP_characters")) {
        // The won hero waits for the claim once the popup has come up.
        auto* anim = popup->getComponent<eng::Animator>();
        return anim && anim->speed == 0 ? onScreen(popup, "CLAIM_Button") : nullptr;
    }
    // While a box opens there is nothing to tap; the popup branch above takes over when the prize
    // shows.
    if (box.opening()) return nullptr;
    eng::GameObject* buttons = root->findChild("Canvas_prizes/CHEST_window/BUTTONS/Btns");
    // The order matters: the decline button comes last, so the bot leaves only when no opening is
    // on offer.
    if (eng::GameObject* open = onScreen(buttons, "Open_Button")) return open;
    if (eng::GameObject* ad = onScreen(buttons, "AD_Open_Button"); ad && GameSetting::isDeveloperBuild()) return ad;
    return onScreen(buttons, "Nothanks_Button");
}

}  // namespace bot
