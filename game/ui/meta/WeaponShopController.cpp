/*
 * Runs the weapon window's two tabs. Loading a tab redraws its slots from the lists in
 * GameControll, then refreshes the stats and the model from CurrWeapon, so one index drives the
 * whole window. A slot press is checked against ownership and goes to equip, which saves, tells
 * the hero and reloads the tab; the ad reward grants and equips on its own path and ends in the
 * same reload. Normal weapons are indexes 0 to 5 and epic ones 6 to 10. closeWins destroys the
 * window and gives the screen back to the level.
 */
#include "game/ui/meta/WeaponShopController.h"

#include <algorithm>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/MaxAds.h"
#include "game/config/GoogleSheetToJson.h"
#include "game/config/WeaponConfig.h"
#include "game/core/GameControll.h"
#include "game/player/HeroController.h"
#include "game/ui/level/MainUI.h"
#include "game/ui/level/UiLookup.h"
#include "game/ui/meta/WeaponTabTwist.h"

ENG_COMPONENT(WeaponShopController) {
    t.field("_normalSlot", &WeaponShopController::_normalSlot);
    t.field("_epicSlot", &WeaponShopController::_epicSlot);
    t.field("_renderContainer", &WeaponShopController::_renderContainer);
    t.method("loadNormalSlot", &WeaponShopController::loadNormalSlot);
    t.method("loadEpicSlot", &WeaponShopController::loadEpicSlot);
    t.method("swichNormalWeapon", &WeaponShopController::swichNormalWeapon);
    t.method("swichEpicWeapon", &WeaponShopController::swichEpicWeapon);
    t.method("buyRandomAds", &WeaponShopController::buyRandomAds);
    t.method("Twist", &WeaponShopController::Twist);
    t.method("closeWins", &WeaponShopController::closeWins);
}

namespace {

using eng::GameObject;

// Lowest state in the normal weapon list that counts as owned; 0 and 1 both show as closed and
// stay in the ad's draw.
constexpr int kOwned = 2;
// An epic weapon is assembled when its part count is above this, so from the sixth part on.
constexpr int kAssembledAbove = 5;

// A null parent or a path that isn't there is skipped, so a slot may lack some of these children.
void show(GameObject* parent, const std::string& path, bool on) {
    if (GameObject* g = parent ? parent->findChild(path) : nullptr) g->setActive(on);
}

// The config keeps numbers as text, and stof throws on empty or non-numeric input; such a cell
// counts as 0 instead of breaking the window.
float number(const std::string& s) {
    try {
        return std::stof(s);
    } catch (...) {
        return 0;
    }
}

GameObject* childAt(GameObject* parent, size_t i) {
    if (!parent || i >= parent->transform().childCount()) return nullptr;
    return &parent->transform().child(i)->gameObject();
}

}  // namespace

void WeaponShopController::awake() {
    _light.disableMainCamera();
    _gc = GameControll::gameControll.get();
    _main = MainUI::mainUI.get();
    _ads = MaxAds::maxAds.get();
    _statsContainer = gameObject().findChild("Canvas_weapons/WEAPONS_window/Stats");
    if (GameObject* slide = UiLookup::find(&gameObject(), "Slide_frame")) _twist = slide->getComponent<WeaponTabTwist>();
    _light.replaceAmbient();
    // Goes last because it fills the stats and reads the game state through the references cached
    // above.
    loadNormalSlot();
}

// ---- tabs ------------------------------------------------------------------------------

void WeaponShopController::loadNormalSlot() {
    GameControll* gc = _gc.get();
    if (!gc) return;
    if (GameObject* tab = _normalSlot.get()) tab->setActive(true);
    if (GameObject* tab = _epicSlot.get()) tab->setActive(false);
    GameObject* slots = _normalSlot ? _normalSlot->findChild("Slots") : nullptr;
    const std::vector<int>& owned = gc->OpenNormalWeapon();
    for (int i = 0; i < kNormal; ++i) {
        GameObject* slot = childAt(slots, size_t(i));
        if (!slot) continue;
        // A list shorter than six is allowed: slots past its end count as not owned.
        const bool have = i < int(owned.size()) && owned[size_t(i)] >= kOwned;
        show(slot, "Frame_close", !have);
        show(slot, "Frame_open", have);
        show(slot, "Frame_select", have && gc->CurrWeapon() == i);
        show(slot, "Open_icon", have);
        show(slot, "Btn", have);
    }
    // The stats and the model follow the equipped weapon, not the tab, so an epic weapon stays on
    // show while the normal tab is open.
    loadParams();
    swichRender();
    CheckBtnAds();
}

void WeaponShopController::loadEpicSlot() {
    GameControll* gc = _gc.get();
    if (!gc) return;
    if (GameObject* tab = _epicSlot.get()) tab->setActive(true);
    if (GameObject* tab = _normalSlot.get()) tab->setActive(false);
    GameObject* content = _epicSlot ? _epicSlot->findChild("Mask/Scroll View/Viewport/Content") : nullptr;
    const std::vector<int>& parts = gc->OpenEpicWeapon();
    for (int i = 0; i < kEpic; ++i) {
        GameObject* slot = childAt(content, size_t(i));
        if (!slot) continue;
        // A slot without an entry in the list is treated as having no parts.
        const int c = i < int(parts.size()) ? parts[size_t(i)] : 0;
        GameObject* open = slot->findChild("weapon/Open");
        if (c > kAssembledAbove) {
            show(slot, "Frame_close", false);
            show(slot, "Frame_open", true);
            show(slot, "Btn_open", true);
            // Epic slots start at weapon index 6, so slot 2 is selected when CurrWeapon is 8.
            show(slot, "Frame_select", gc->CurrWeapon() == i + 6);
            show(slot, "Btn_close", false);
            show(slot, "Parts_text/Image", false);
            show(slot, "Parts_text/Text", false);
            show(slot, "weapon/Closed", false);
            if (open) {
                open->setActive(true);
                // Switches every part back on, since the branch below may have hidden some of them
                // on an earlier load.
                for (size_t k = 0; k < open->transform().childCount(); ++k) open->transform().child(k)->gameObject().setActive(true);
            }
        } else {
            show(slot, "Frame_close", true);
            show(slot, "Btn_close", true);
            show(slot, "Parts_text/Image", true);
            show(slot, "Parts_text/Text", true);
            show(slot, "Frame_open", false);
            show(slot, "Frame_select", false);
            show(slot, "Btn_open", false);
            const std::string count = std::to_string(c) + "/6";
            // Gets both the finished English text and the key with its count; with three parts the
            // count is "3/6".
            UiLookup::setLocalised(UiLookup::text(slot, "Parts_text/Text"), "PARTS " + count, "#txt_parts", count);
            show(slot, "weapon/Closed", true);
            if (open) {
                open->setActive(true);
                // Parts appear in child order: with c = 3, children 0 to 2 are shown and the rest
                // hidden.
                for (size_t k = 0; k < open->transform().childCount(); ++k)
                    open->transform().child(k)->gameObject().setActive(int(k) < c);
            }
        }
    }
    loadParams();
    swichRender();
}

// ---- stats and model ---------------------------------------------------------------------

float WeaponShopController::barFill(const std::string& value, const std::string& min, const std::string& max) {
    // Gives the value's place between min and max, clamped to 0..1: 30 in a range of 10 to 50
    // fills (30 - 10) / 40 = 0.5. An empty or reversed range gives 0, which also avoids dividing
    // by zero.
    const float lo = number(min), hi = number(max);
    if (hi <= lo) return 0;
    return std::clamp((number(value) - lo) / (hi - lo), 0.0f, 1.0f);
}

float WeaponShopController::ammoFill(const std::string& ammo) {
    // Runs backwards: more ammo means a shorter bar. 1 gives 0.9, 4 gives 0.6, and 10 or more
    // gives 0. Unreadable text becomes 0, is raised to 1 and so also gives 0.9.
    return 1.0f - std::clamp(number(ammo), 1.0f, 10.0f) / 10.0f;
}

eng::Color WeaponShopController::weightColor(float fill) {
    // Green for the lightest third of the range, yellow up to 0.66, red above; the limits belong
    // to the lower band.
    if (fill <= 0.33f) return {0.3529412f, 0.5529412f, 0.2784314f, 1};
    if (fill <= 0.66f) return {0.9764706f, 0.8235294f, 0.3019608f, 1};
    return {0.8588235f, 0.2980392f, 0.3098039f, 1};
}

void WeaponShopController::loadParams() {
    GameControll* gc = _gc.get();
    const auto& table = GoogleSheetToJson::weaponConfig;
    if (!gc || !table) return;
    const int w = gc->CurrWeapon();
    // Table rows are matched by weapon index, normal and epic together, so their order must follow
    // CurrWeapon. Without a row the previous stats stay on screen.
    if (w < 0 || w >= int(table->weapons.size())) {
        eng::Debug::logWarning("WeaponShopController: no weapon row " + std::to_string(w));
        return;
    }
    const WeaponConfigs& row = table->weapons[size_t(w)];
    GameObject* stats = _statsContainer.get();
    UiLookup::setText(stats, "TXT_damage", row.damage);
    UiLookup::setText(stats, "TXT_zoom", row.zoom);
    UiLookup::setText(stats, "TXT_weight", row.weight);
    if (eng::Image* bar = UiLookup::image(stats, "BAR_damage")) bar->fillAmount = barFill(row.damage, row.damageMin, row.damageMax);
    if (eng::Image* bar = UiLookup::image(stats, "BAR_zoom")) bar->fillAmount = barFill(row.zoom, row.zoomMin, row.zoomMax);
    // Kept in a variable because it sets both the bar's length and the colour of its mark.
    const float weight = barFill(row.weight, row.weightMin, row.weightMax);
    if (eng::Image* bar = UiLookup::image(stats, "BAR_weight")) bar->fillAmount = weight;
    if (eng::Image* mark = UiLookup::image(stats, "BAR_weight/Image")) mark->color = weightColor(weight);
    if (eng::Image* bar = UiLookup::image(stats, "BAR_ammo")) bar->fillAmount = ammoFill(row.ammo);
}

void WeaponShopController::swichRender() {
    GameObject* models = _renderContainer.get();
    GameControll* gc = _gc.get();
    if (!models || !gc) return;
    // The container's children must stand in weapon index order, epic models from child 6 on; an
    // index without a child leaves them all hidden.
    for (size_t i = 0; i < models->transform().childCount(); ++i)
        models->transform().child(i)->gameObject().setActive(int(i) == gc->CurrWeapon());
}

void WeaponShopController::CheckBtnAds() {
    GameControll* gc = _gc.get();
    if (!gc) return;
    const std::vector<int>& owned = gc->OpenNormalWeapon();
    // The ad button shows while at least one normal weapon is left to win; a short list already
    // means that one is.
    bool missing = int(owned.size()) < kNormal;
    for (int s : owned) missing = missing || s < kOwned;
    show(_normalSlot.get(), "AD_Random_Button", missing);
}

// ---- equipping ----------------------------------------------------------------------------

void WeaponShopController::equip(int weapon, bool epicTab) {
    GameControll* gc = _gc.get();
    // Pressing the weapon already worn does nothing: no save, no reload and no spin.
    if (!gc || gc->CurrWeapon() == weapon) return;
    gc->setCurrWeapon(weapon);
    gc->saveGame();
    // Comes after setCurrWeapon, so the hero switches when the new index is already in place. A
    // level without a hero still keeps the choice.
    if (gc->hero)
        if (auto* hero = gc->hero->gameObject().getComponent<HeroController>()) hero->swichWeapon();
    // Reloads the tab the press came from, which moves the select frame and swaps the model before
    // the spin starts.
    if (epicTab) loadEpicSlot();
    else loadNormalSlot();
    Twist();
}

void WeaponShopController::swichNormalWeapon(int id) {
    GameControll* gc = _gc.get();
    // Button ids count from 1, weapon indexes from 0.
    const int w = id - 1;
    if (!gc || w < 0 || w >= kNormal) return;
    // Only an owned weapon can be taken; the slot's button is hidden otherwise.
    const std::vector<int>& owned = gc->OpenNormalWeapon();
    if (w >= int(owned.size()) || owned[size_t(w)] < kOwned) return;
    equip(w, false);
}

void WeaponShopController::swichEpicWeapon(int id) {
    GameControll* gc = _gc.get();
    // The ids carry on from the normal tab: 7 to 11 become weapons 6 to 10, and taking off 6 again
    // gives the place in the parts list.
    const int w = id - 1;
    if (!gc || w < 6 || w >= 6 + kEpic) return;
    const std::vector<int>& parts = gc->OpenEpicWeapon();
    if (w - 6 >= int(parts.size()) || parts[size_t(w - 6)] <= kAssembledAbove) return;
    equip(w, true);
}

void WeaponShopController::buyRandomAds() {
    // One request at a time, so repeated presses can't start a second ad.
    if (_request.running()) return;
    // The reward may arrive after the window is closed. The callback therefore holds a Ref and
    // does nothing when the component is gone.
    eng::Ref<WeaponShopController> self(this);
    _request.start(*this, "randomWeapon", [self] {
        if (WeaponShopController* me = self.get()) {
            me->_adsStart = false;
            me->setRandomWeapon();
        }
    }, "item_mfzs");
    // Read back from the request instead of set to true, so the flag stays off if start leaves
    // nothing running.
    _adsStart = _request.running();
}

void WeaponShopController::setRandomWeapon() {
    GameControll* gc = _gc.get();
    if (!gc) return;
    // Works on a copy, which is written back whole below. The resize pads a short list with zeros,
    // so the weapons it lacks can be drawn too.
    std::vector<int> owned = gc->OpenNormalWeapon();
    owned.resize(size_t(kNormal), 0);
    std::vector<int> candidates;
    for (int i = 0; i < kNormal; ++i)
        if (owned[size_t(i)] <= 1) candidates.push_back(i);
    // With everything owned there is nothing to give, and the draw below needs at least one
    // candidate.
    if (candidates.empty()) return;
    // The draw is over positions in `candidates`, so each unowned weapon has one entry; with
    // candidates {1, 4}, position 1 picks weapon 4.
    const int pick = candidates[size_t(eng::Random::range(0, int(candidates.size())))];
    owned[size_t(pick)] = kOwned;
    gc->setOpenNormalWeapon(owned);
    // The prize is put on at once. This doesn't go through equip, so the turntable doesn't spin.
    gc->setCurrWeapon(pick);
    gc->saveGame();
    if (gc->hero)
        if (auto* hero = gc->hero->gameObject().getComponent<HeroController>()) hero->swichWeapon();
    loadNormalSlot();
}

void WeaponShopController::Twist() {
    if (WeaponTabTwist* t = _twist.get()) t->twistSwich();
}

void WeaponShopController::closeWins() {
    // Falls back to the global instances when the references cached in awake are empty.
    GameControll* gc = _gc ? _gc.get() : GameControll::gameControll.get();
    MainUI* hud = _main ? _main.get() : MainUI::mainUI.get();
    // This component goes with its window: keep what the level needs back.
    OverlayWindowLight light = _light;
    // From here on `this` may no longer be used, so the lines below touch only the locals taken
    // above.
    eng::World::get().destroyImmediate(&gameObject());
    light.enableMainCamera();
    if (gc) gc->pause = false;
    if (hud) hud->gameObject().setActive(true);
    light.restoreAmbient();
}
