/*
 * Changes the hero's level skin and keeps two heroes dressed in it: the one in the level and a
 * preview model with its own camera. GameControll holds the current skin and the list of skin
 * states, so a selection is written there first and switchPers then dresses both models from it.
 * awake must run before start, which needs the cached controller to show the current skin on the
 * preview. The preview camera is switched on and off together with this component.
 */
#include "game/ui/meta/ShopContoller.h"

#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "game/core/GameControll.h"
#include "game/core/StaticFunction.h"
#include "game/player/HeroMeshSwicher.h"
#include "game/ui/level/CheckAttempt_shop.h"
#include "game/ui/level/MainUI.h"
#include "game/ui/level/NewLobbyUI.h"
#include "game/ui/level/UiLookup.h"

eng::Ref<ShopContoller> ShopContoller::shopController;

ENG_COMPONENT(ShopContoller) {
    t.method("switchPersOnlyUI", &ShopContoller::switchPersOnlyUI);
    t.method("setCurrPersSkin", &ShopContoller::setCurrPersSkin);
    t.method("switchPers", &ShopContoller::switchPers);
    t.method("setNewBuyPersSkin", &ShopContoller::setNewBuyPersSkin);
    t.method("closeShop", &ShopContoller::closeShop);
}

void ShopContoller::awake() {
    shopController = this;
    _gc = GameControll::gameControll.get();
}

void ShopContoller::onDestroy() {
    // The static reference is cleared only while it still points here, so an instance that
    // registered later keeps its place.
    if (shopController.get() == this) shopController.reset();
}

// The preview hero turns in front of its own camera, beside the window's canvas.
eng::GameObject* ShopContoller::previewCamera() const {
    eng::Transform* top = &transform();
    while (top->parent()) top = top->parent();
    return UiLookup::find(&top->gameObject(), "CameraForFillBox");
}

// When the level hero or the preview object is not there, the switcher bound earlier is kept. Both
// references can therefore be null, and callers test them.
void ShopContoller::bindSwitchers() {
    GameControll* gc = _gc.get();
    if (gc && gc->hero) _swicherPers = gc->hero->gameObject().getComponent<HeroMeshSwicher>();
    if (eng::GameObject* preview = UiLookup::find(previewCamera(), "heroFillBoxUI"))
        _swicherPersUI = preview->getComponent<HeroMeshSwicher>();
}

void ShopContoller::onEnable() {
    if (eng::GameObject* cam = previewCamera()) cam->setActive(true);
}

void ShopContoller::onDisable() {
    if (eng::GameObject* cam = previewCamera()) cam->setActive(false);
}

void ShopContoller::start() {
    bindSwitchers();
    if (GameControll* gc = _gc.get()) switchPersOnlyUI(gc->CurrSkinPers());
}

void ShopContoller::switchPersOnlyUI(int id) {
    if (HeroMeshSwicher* preview = _swicherPersUI.get()) preview->swich(id);
}

// Changes and saves the record but touches no mesh; switchPers has to follow to make the choice
// visible.
void ShopContoller::setCurrPersSkin(int id) {
    GameControll* gc = _gc.get();
    if (!gc) return;
    gc->setCurrSkinPers(id);
    gc->saveGame();
}

void ShopContoller::switchPers() {
    GameControll* gc = _gc.get();
    if (!gc) return;
    // The level hero may have been rebuilt since the shop opened.
    bindSwitchers();
    if (HeroMeshSwicher* hero = _swicherPers.get()) hero->swich(gc->CurrSkinPers());
    switchPersOnlyUI(gc->CurrSkinPers());
}

void ShopContoller::setNewBuyPersSkin(int id) {
    GameControll* gc = _gc.get();
    if (!gc) return;
    // This is a copy, so the new state takes effect only through setOpenSkinPers below. State 2 is
    // the one ShopUI::click treats as selectable. The meshes stay as they are until switchPers
    // runs.
    std::vector<int> states = gc->OpenSkinPers();
    if (id < 0 || id >= int(states.size())) {
        eng::Debug::logWarning("ShopContoller: no level skin " + std::to_string(id));
        return;
    }
    StaticFunction::sendSkinUnlock(id);
    gc->setCurrSkinPers(id);
    states[size_t(id)] = 2;
    gc->setOpenSkinPers(states);
    gc->saveGame();
}

void ShopContoller::closeShop() {
    // The lobby's badge joins the skin rule with the hero rule when the lobby has both.
    if (MainUI* hud = MainUI::mainUI.get()) {
        eng::GameObject* lobby = hud->gameObject().findChild("LOBBY_window");
        if (auto* both = lobby ? lobby->getComponent<NewLobbyUI>() : nullptr) {
            both->checkAttempt();
        } else if (eng::GameObject* badge = hud->gameObject().findChild("LOBBY_window/Button_shop/Attention_shop")) {
            if (auto* check = badge->getComponent<CheckAttempt_shop>()) check->checkAttempt();
        }
    }
    gameObject().setActive(false);
}
