#include "game/ui/meta/ChestRoomPopapWeapon.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/config/GoogleSheetToJson.h"
#include "game/ui/level/UiLookup.h"
#include "game/ui/meta/ChestRoomController.h"
#include "game/ui/meta/MetaScreen.h"

ENG_COMPONENT(ChestRoomPopapWeapon) {
    t.method("stop", &ChestRoomPopapWeapon::stop);
    t.method("end", &ChestRoomPopapWeapon::end);
    t.method("resume", &ChestRoomPopapWeapon::resume);
}

namespace {
float share(const std::string& value, const std::string& lo, const std::string& hi) {
    const float v = MetaScreen::decimalNumber(value), a = MetaScreen::decimalNumber(lo), b = MetaScreen::decimalNumber(hi);
    return b > a ? std::clamp((v - a) / (b - a), 0.0f, 1.0f) : 0.0f;
}
}  // namespace

void ChestRoomPopapWeapon::awake() {
    _anim = gameObject().getComponent<eng::Animator>();
    _weaponCont = gameObject().findChild("Render_cam_weapon/Container_Y/Container_X");
    _chestRoom = ChestRoomController::chestRoomController.get();
    _statsContainer = gameObject().findChild("Icons/Stats");
}

void ChestRoomPopapWeapon::onEnable() { fill(); }

void ChestRoomPopapWeapon::fill() {
    ChestRoomController* room = _chestRoom.get();
    if (!room) return;
    const int w = room->CurrWeapon();
    if (_weaponCont)
        for (eng::Transform* m : _weaponCont->transform().children())
            m->gameObject().setActive(m->gameObject().name() == "e_" + std::to_string(w + 1));
    auto table = GoogleSheetToJson::weaponConfig;
    const size_t rowIndex = size_t(w + 6);
    if (!table || rowIndex >= table->weapons.size() || !_statsContainer) return;
    const WeaponConfigs& row = table->weapons[rowIndex];
    eng::GameObject* stats = _statsContainer.get();
    UiLookup::setText(stats, "TXT_damage", row.damage);
    UiLookup::setText(stats, "TXT_zoom", row.zoom);
    UiLookup::setText(stats, "TXT_weight", row.weight);
    auto bar = [&](const char* name, float amount) {
        if (eng::Image* img = UiLookup::image(stats, name)) img->fillAmount = amount;
        return amount;
    };
    bar("BAR_damage", share(row.damage, row.damageMin, row.damageMax));
    bar("BAR_zoom", share(row.zoom, row.zoomMin, row.zoomMax));
    const float weight = bar("BAR_weight", share(row.weight, row.weightMin, row.weightMax));
    if (eng::Image* img = UiLookup::image(UiLookup::find(stats, "BAR_weight"), "Image")) {
        if (weight <= 0.33f) img->color = eng::Color(0.3529412f, 0.5529412f, 0.2784314f);
        else if (weight <= 0.66f) img->color = eng::Color(0.9764706f, 0.8235294f, 0.3019608f);
        else img->color = eng::Color(0.8588235f, 0.2980392f, 0.3098039f);
    }
    bar("BAR_ammo", 1.0f - float(std::clamp(MetaScreen::wholeNumber(row.ammo), 1, 10)) / 10.0f);
}

void ChestRoomPopapWeapon::stop() {
    if (_anim) _anim->speed = 0;
}

void ChestRoomPopapWeapon::resume() {
    if (_anim) _anim->speed = 1;
}

void ChestRoomPopapWeapon::end() {
    if (ChestRoomController* room = _chestRoom.get()) room->checkBtnOpen(false);
    gameObject().setActive(false);
}
