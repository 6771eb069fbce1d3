/*
 * Fills the won-hero popup once, in start(), from the hero id held by LootBoxController, so that
 * id has to be chosen before start() runs. Afterwards animation events and the claim drive it:
 * animPopapHeroStop() freezes the popup, clineHero() releases both it and the screen behind it,
 * and animFinalEnd() hides it.
 */
#include "game/ui/meta/LootBoxPopapController.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "game/config/HeroLevelsConfig.h"
#include "game/core/StaticFunction.h"
#include "game/ui/level/UiLookup.h"
#include "game/ui/meta/LootBoxController.h"
#include "game/core/TwistObject.h"

eng::Ref<LootBoxPopapController> LootBoxPopapController::lootBoxPopapController;

ENG_COMPONENT(LootBoxPopapController) {
    t.field("conteynerY", &LootBoxPopapController::conteynerY);
    t.method("clineHero", &LootBoxPopapController::clineHero);
    t.method("animPopapHeroStop", &LootBoxPopapController::animPopapHeroStop);
    t.method("animFinalEnd", &LootBoxPopapController::animFinalEnd);
    t.method("stopTwist", &LootBoxPopapController::stopTwist);
    t.method("startTwist", &LootBoxPopapController::startTwist);
}

namespace {
constexpr int kPerkSlots = 6;
}

void LootBoxPopapController::awake() { lootBoxPopapController = this; }

void LootBoxPopapController::start() {
    _lotBoxController = LootBoxController::lootBoxController.get();
    _anim = gameObject().getComponent<eng::Animator>();
    if (conteynerY) {
        _twist = conteynerY->getComponent<TwistObject>();
        _conteynerX = conteynerY->findChild("Container_X");
    }
    _perkCont = gameObject().findChild("Icons/Perks");
    swichHero();
    loadPerk();
}

void LootBoxPopapController::swichHero() {
    if (!_conteynerX || !_lotBoxController) return;
    // Models are matched by name with the suffix "_1": hero "H_3" shows the child "H_3_1" and
    // hides its siblings.
    const std::string shown = _lotBoxController->HeroIdToOpen() + "_1";
    for (eng::Transform* m : _conteynerX->transform().children())
        m->gameObject().setActive(m->gameObject().name() == shown);
}

void LootBoxPopapController::loadPerk() {
    if (!_perkCont || !_lotBoxController) return;
    // Every slot closed, then the hero's level perks into the slots in order.
    for (int s = 1; s <= kPerkSlots; ++s) {
        eng::GameObject* close = _perkCont->findChild("Slot_perks_" + std::to_string(s) + "/Close");
        if (close)
            for (eng::Transform* icon : close->transform().children()) icon->gameObject().setActive(false);
    }
    const HeroLevelsConfigRow* row = StaticFunction::getHeroLevelConfigRow(_lotBoxController->HeroIdToOpen());
    _numPerk = 0;
    // Reads levels 1 to 20 in order and stops early once six slots are filled. An unknown hero
    // gives a null row, so the loop does not run and the slots stay closed.
    for (int level = 1; row && level <= 20 && _numPerk < kPerkSlots; ++level) {
        const std::string& value = row->Level(level);
        // Only cells containing "prk" use up a slot; other levels are passed over without a gap.
        // Perks at levels 2 and 5 would fill slots 1 and 2.
        if (value.find("prk") == std::string::npos) continue;
        ++_numPerk;
        // The whole cell text is the icon's name under "Close", so table cells and child names
        // have to match exactly.
        UiLookup::show(_perkCont.get(), "Slot_perks_" + std::to_string(_numPerk) + "/Close/" + value, true);
    }
}

void LootBoxPopapController::clineHero() {
    if (_anim) _anim->speed = 1;
    // The screen's animator was stopped separately, so it has to be released as well, or the box
    // would never reach its finish.
    if (LootBoxController* box = _lotBoxController.get()) box->climeHero();
}

void LootBoxPopapController::animPopapHeroStop() {
    if (_anim) _anim->speed = 0;
}

void LootBoxPopapController::animFinalEnd() { gameObject().setActive(false); }

void LootBoxPopapController::stopTwist() {
    // Only the component is switched off; the stand and its model stay visible.
    if (_twist) _twist->setEnabled(false);
}

void LootBoxPopapController::startTwist() {
    if (_twist) _twist->setEnabled(true);
}
