/*
 * Shows the skin slots and turns clicks on them into a selection or an ad purchase. Slots are
 * numbered from 1 by the last digit of their names, while GameControll's state list and skin ids
 * start at 0. State 0 is closed, 1 is open to an ad purchase and 2 is owned. A click on an owned
 * skin selects it through ShopContoller; a click on an ad skin previews it and remembers it for
 * buyForAds, whose callback unlocks it and repeats the click. The level is paused while the window
 * is enabled.
 */
#include "game/ui/meta/ShopUI.h"

#include <string>

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/ads/MaxAds.h"
#include "game/core/GameControll.h"
#include "game/ui/meta/NewHeroLobbyController.h"
#include "game/ui/meta/ShopContoller.h"

ENG_COMPONENT(ShopUI) {
    t.field("_allIng", &ShopUI::_allIng);
    t.method("click", &ShopUI::click);
    t.method("buyForAds", &ShopUI::buyForAds);
}

namespace {

void show(eng::GameObject* parent, const std::string& path, bool on) {
    if (eng::GameObject* g = parent ? parent->findChild(path) : nullptr) g->setActive(on);
}

}  // namespace

// Only the last character counts: "Slot_shop_3" gives 3, and a name that does not end in 1 to 9
// gives 0, which callers skip. Slots past 9 could not be told apart this way.
int ShopUI::skinOf(const eng::GameObject& slot) {
    const std::string& name = slot.name();
    const char last = name.empty() ? '0' : name.back();
    return last >= '1' && last <= '9' ? last - '0' : 0;
}

void ShopUI::awake() {
    eng::Transform& t = transform();
    for (size_t i = 0; i < t.childCount(); ++i) {
        eng::GameObject& child = t.child(i)->gameObject();
        if (child.name().find("Slot_shop_") != std::string::npos) _allSlot.emplace_back(&child);
    }
    _gc = GameControll::gameControll.get();
    // Looked up once and not again, so ShopContoller's awake has to run before this one for clicks
    // to reach it.
    _shopContr = ShopContoller::shopController.get();
    _ads = MaxAds::maxAds.get();
    if (eng::Transform* parent = t.parent())
        if (eng::GameObject* buttons = parent->gameObject().findChild("Skins_buttons"))
            _buyAds = buttons->findChild("Button_unlock");
    for (const auto& slot : _allSlot) {
        const int skin = skinOf(*slot);
        eng::GameObject* icon = slot->findChild("Open_icon/Icon");
        auto* img = icon ? icon->getComponent<eng::Image>() : nullptr;
        // Skin 1 uses _allIng[0]. A slot whose number has no sprite keeps the icon it came with.
        if (img && skin >= 1 && skin <= int(_allIng.size()) && _allIng[size_t(skin - 1)]) img->sprite = _allIng[size_t(skin - 1)];
    }
}

void ShopUI::onEnable() {
    hideAll("Frame_select_2");
    // Forgets the choice of the previous visit, so buyForAds does nothing until an ad skin is
    // clicked.
    _chouseToBuy = -1;
    if (eng::Transform* parent = transform().parent()) show(&parent->gameObject(), "Skins_buttons", false);
    setCurrSlot();
    openSlot();
    if (GameControll* gc = _gc ? _gc.get() : GameControll::gameControll.get()) gc->pause = true;
}

void ShopUI::onDisable() {
    // Inside the hero lobby the level stays paused until that window closes.
    if (NewHeroLobbyController::newHeroLobbyController) return;
    if (GameControll* gc = _gc.get()) gc->pause = false;
}

eng::GameObject* ShopUI::slotOf(int index) const {
    for (const auto& slot : _allSlot)
        if (slot && skinOf(*slot) == index + 1) return slot.get();
    return nullptr;
}

void ShopUI::hideAll(const char* frame) {
    for (const auto& slot : _allSlot) show(slot.get(), frame, false);
}

void ShopUI::setCurrSlot() {
    GameControll* gc = _gc.get();
    if (!gc) return;
    const int skins = int(gc->OpenSkinPers().size());
    for (const auto& slot : _allSlot) {
        if (!slot) continue;
        const int i = skinOf(*slot) - 1;
        // There may be more slots than skins in the list; the surplus ones are left untouched.
        if (i < 0 || i >= skins) continue;
        show(slot.get(), "Frame_select_2", false);
        show(slot.get(), "Frame_select_1", i == gc->CurrSkinPers());
    }
}

void ShopUI::openSlot() {
    GameControll* gc = _gc.get();
    if (!gc) return;
    const std::vector<int>& states = gc->OpenSkinPers();
    for (const auto& slot : _allSlot) {
        if (!slot) continue;
        const int i = skinOf(*slot) - 1;
        if (i < 0 || i >= int(states.size())) continue;
        const int state = states[size_t(i)];
        // With state 0 only Open_icon is changed, and AD_icon keeps whatever it showed before.
        show(slot.get(), "Open_icon", state > 0);
        if (state == 2) show(slot.get(), "AD_icon", false);
        if (state == 1) show(slot.get(), "AD_icon", true);
    }
}

void ShopUI::click(int id) {
    GameControll* gc = _gc.get();
    hideAll("Frame_select_2");
    // id counts from 1 like the slot names, so click(3) works on skin 2. An id outside the list
    // ends here with just the purchase frames cleared.
    const int i = id - 1;
    if (!gc || i < 0 || i >= int(gc->OpenSkinPers().size())) return;
    eng::GameObject* buttons = transform().parent() ? transform().parent()->gameObject().findChild("Skins_buttons") : nullptr;
    const int state = gc->OpenSkinPers()[size_t(i)];
    if (state == 1) {
        show(slotOf(i), "Frame_select_2", true);
        // Only the preview model changes; the current skin and the save stay as they are until the
        // ad is paid out.
        if (ShopContoller* shop = _shopContr.get()) shop->switchPersOnlyUI(i);
        _chouseToBuy = i;
        if (buttons) buttons->setActive(true);
    } else if (state == 2) {
        hideAll("Frame_select_1");
        show(slotOf(i), "Frame_select_1", true);
        if (ShopContoller* shop = _shopContr.get()) {
            // The record has to change first, because switchPers reads the skin to wear from it.
            shop->setCurrPersSkin(i);
            shop->switchPers();
        }
        if (buttons) buttons->setActive(false);
    }
}

void ShopUI::buyForAds() {
    if (_chouseToBuy < 0) return;
    // The choice is copied and this object is held by reference, because during the ad the player
    // may click another slot or the window may be destroyed. The reward then still goes to the
    // skin that was asked for, or is dropped when the window is gone.
    const int choice = _chouseToBuy;
    eng::Ref<ShopUI> self(this);
    _request.start(*this, "shop", [self, choice] {
        ShopUI* shop = self.get();
        if (!shop) return;
        if (ShopContoller* c = shop->_shopContr.get()) c->setNewBuyPersSkin(choice);
        show(shop->slotOf(choice), "AD_icon", false);
        // By now setNewBuyPersSkin has set the state to 2, so this click takes the owned branch:
        // it moves the frame, dresses both heroes and hides the unlock buttons. Called before the
        // unlock, it would only preview the skin again.
        shop->click(choice + 1);
    });
}
