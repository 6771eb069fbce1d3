/*
 * Builds the hero's fighting values once from the game controller and the weapon table, then
 * changes them as shots, reloads, hits and weapon switches come in. The set-up copies the
 * controller's numbers, lays the hero's perks over them and prepares the impact effects. Entering
 * the scope starts a protection countdown, which an ordinary hit must find run out before it costs
 * armour or health. The controller's gun level flag selects between two sets of camera, magazine
 * and animator calls. Shots lower the ammo count, and the end of a reload or a weapon switch fills
 * it.
 */
#include "game/player/HeroController.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Content.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Debug.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/audio/SoundControll.h"
#include "game/config/GoogleSheetToJson.h"
#include "game/core/GameControll.h"
#include "game/core/LevelSetup.h"
#include "game/player/CameraControll.h"
#include "game/player/CameraControllFPS.h"
#include "game/player/CameraShake.h"
#include "game/player/HeroFaceAnimation.h"
#include "game/player/HeroHealBar.h"
#include "game/player/HeroWeaponSwicher.h"
#include "game/player/PlayerHud.h"

// Binds each string to its member function so that it can be called by name. A renamed method has
// to keep its old string here, or calls by that name no longer find it.
ENG_COMPONENT(HeroController) {
    t.method("reloadEndAnim", &HeroController::reloadEndAnim);
    t.method("fpsShot", &HeroController::fpsShot);
    t.method("playReload", &HeroController::playReload);
    t.method("resurUIEnd", &HeroController::resurUIEnd);
    t.method("resuraction", &HeroController::resuraction);
    t.method("swichWeapon", &HeroController::swichWeapon);
    t.method("TimeToDamagePlusKill", &HeroController::TimeToDamagePlusKill);
}

namespace {

constexpr const char* kFleshSound = "sound/Impact_hero/bullet_impact_body_flesh_";
// Each hit costs this share of the maximum, truncated.
constexpr double kHitShare = 0.187;
constexpr int kGunMagazine = 50;

// Skips leading spaces because from_chars does not, then reads digits up to the first other
// character: " 120x" gives 120 and "12.5" gives 12. Empty, non-numeric or overflowing text leaves
// the result at 0.
int wholeNumber(const std::string& text) {
    int value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    while (begin < end && *begin == ' ') ++begin;
    std::from_chars(begin, end, value);
    return value;
}

// Works like wholeNumber but accepts a fraction. The decimal sign is a point whatever the locale,
// so "1.5" gives 1.5 while "1,5" stops at the comma and gives 1.
float decimalNumber(const std::string& text) {
    float value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    while (begin < end && *begin == ' ') ++begin;
    std::from_chars(begin, end, value);
    return value;
}

// Keeps empty pieces, so field positions stay fixed: "a,,b" gives three pieces with an empty
// middle one. An empty string gives one empty piece, not an empty list.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t from = 0;
    while (true) {
        size_t at = s.find(sep, from);
        out.push_back(s.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return out;
        from = at + 1;
    }
}

// The perk slots of the hero in use: the fifth field of its entry, "[a|b|c]".
std::vector<std::string> heroPerkSlots(const std::vector<std::string>& heroData, const std::string& heroId) {
    // The first entry whose first field equals the id wins. An entry
    // "h1,x,y,z,[prk_health|prk_double]" gives the slots "prk_health" and "prk_double"; the bar
    // between slots keeps the list whole when the entry is cut at commas.
    for (const std::string& entry : heroData) {
        std::vector<std::string> fields = split(entry, ',');
        if (fields.empty() || fields[0] != heroId) continue;
        if (fields.size() < 5) return {};
        std::string slots = fields[4];
        slots.erase(std::remove(slots.begin(), slots.end(), '['), slots.end());
        slots.erase(std::remove(slots.begin(), slots.end(), ']'), slots.end());
        return split(slots, '|');
    }
    eng::Debug::logWarning("HeroController: no hero entry for '" + heroId + "'");
    return {};
}

}  // namespace

// ---- creation -----------------------------------------------------------------------

// Set-up waits for start: a hero added to a fresh model (the level
// controller's hero swap) first has its rifle holder listen to it, so the
// weapon switch of the set-up shows the rifle.
void HeroController::start() {
    if (!_init) creationSetUp();
}

// Allows the set-up to run before start does. The shared _init flag makes the later of the two
// calls do nothing.
void HeroController::initAgeen() {
    if (!_init) creationSetUp();
}

void HeroController::initWeaponSwicher() {
    for (HeroWeaponSwicher* swicher : gameObject().getComponentsInChildren<HeroWeaponSwicher>(true)) swicher->initAgeen();
}

// Answers false while no game controller is held, so callers then take the sniper branch.
bool HeroController::gunLevel() const {
    GameControll* gc = _gc.get();
    return gc && gc->isTommyGanLevel;
}

// The order matters: the row, the maxima and the reload speed must be in place before applyPerks,
// which clamps and multiplies them. The health bar and the magazine come after it, because perks
// change both.
void HeroController::creationSetUp() {
    // Set before the work starts, so a call that comes back here during the set-up, for instance
    // from a listener of the weapon switch event, does not run it twice.
    _init = true;
    _an = getComponent<eng::Animator>();
    if (!_an) _an = getComponentInChildren<eng::Animator>(true);
    if (eng::Camera* main = eng::Camera::main()) {
        _cam = main->getComponent<CameraControll>();
        _camFPS = main->getComponent<CameraControllFPS>();
    }
    _gc = GameControll::gameControll.get();
    GameControll* gc = _gc.get();
    // Without a controller the fields keep their defaults from the header, and _init stays true.
    if (!gc) return;

    // A level started on its own has its tables filled by the controller.
    const auto& table = GoogleSheetToJson::weaponConfig;
    const int weapon = gc->CurrWeapon();
    if (table && weapon >= 0 && weapon < int(table->weapons.size())) {
        _weaponConf = table->weapons[size_t(weapon)];
        _hasWeaponConf = true;
    } else {
        eng::Debug::logError("HeroController: no weapon row " + std::to_string(weapon));
    }

    _timerToDamageHero = gc->TimeToDamageHero();
    _damage = wholeNumber(_weaponConf.damage);
    _maxHP = gc->maxHPHero;
    _currHP = gc->currHPHero;
    _maxDefence = gc->maxDefenceHero;
    _currDefence = gc->currDefenceHero;
    _reloadSpeed = gc->ReloadSpeed();

    applyPerks();

    _bar = PlayerHud::healthBar();
    if (HeroHealBar* bar = _bar.get()) bar->setStartVal(_currHP, _maxHP, _currDefence, _maxDefence);

    // The magazine is the controller's bullet count plus the size given by the weapon row, which
    // already takes the perk bullets into account.
    _countAmo = gc->BulletCount() + getAmmoWeapon();
    if (eng::Animator* an = _an.get()) an->setFloat("reloadSpeed", _reloadSpeed);

    eng::GameObject* level = LevelSetup::findRootObject("Level_objects");
    // Must be set before the makeImpactEffect calls below, which hang their effects under this
    // parent.
    if (level) _buletParent = &level->transform();
    if (gc->isTommyGanLevel) {
        // On a gun level hits cost nothing, so the bar is hidden, and the magazine has a fixed
        // size whatever the weapon row says. Damage is scaled down and truncated: 100 becomes 38.
        _noDamage = true;
        if (HeroHealBar* bar = _bar.get()) bar->gameObject().setActive(false);
        _countAmo = kGunMagazine;
        _damage = int(double(_damage) / 2.6);
        _bulletExplosivHuman = makeImpactEffect("VFX/Tommy_bull_exp/B_t_human");
        _bulletExplosivCar = makeImpactEffect("VFX/Tommy_bull_exp/B_t_car");
        _bulletExplosivOther = makeImpactEffect("VFX/Tommy_bull_exp/B_t_main");
    } else {
        _bulletExplosivHuman = makeImpactEffect("VFX/Snipe_bull_exp/B_human");
        _bulletExplosivCar = makeImpactEffect("VFX/Snipe_bull_exp/B_car");
        _bulletExplosivOther = makeImpactEffect("VFX/Snipe_bull_exp/B_main");
    }
    PlayerHud::setAmoUI(_countAmo);

    // Lowers the controller's object by one unit on a gun level with a car. carLiftSequence raises
    // it by the same amount, so the two numbers belong together.
    if (gc->isTommyGanLevel && gc->CarHero())
        gc->transform().setPosition(gc->transform().position() - eng::Vec3(0, 1, 0));
    // Comes last because it raises the weapon switch event, and listeners should then find the
    // finished values.
    if (!gc->isTommyGanLevel) swichWeapon();
}

// Makes one instance that bulletExpl later moves from hit to hit. Returns null when the prefab or
// its particle system is not found, and bulletExpl then shows nothing for that kind of target.
eng::ParticleSystem* HeroController::makeImpactEffect(const std::string& path) {
    eng::GameObject* templ = eng::Content::prefab(&gameObject(), path);
    if (!templ) {
        eng::Debug::logError("HeroController: no impact effect '" + path + "'");
        return nullptr;
    }
    eng::GameObject* effect = eng::instantiate(*templ, _buletParent.get());
    auto* particles = effect->getComponentInChildren<eng::ParticleSystem>(true);
    if (particles) particles->stop();
    return particles;
}

// Relies on the caller having checked _gc. The controller's own perks go to the camera first, then
// each hero perk may replace them. When the controller has two of a pair, explosive wins over
// electric and buckshot over the double shot.
void HeroController::applyPerks() {
    GameControll* gc = _gc.get();
    CameraControll* camera = cam();
    if (camera && !gc->isTommyGanLevel) {
        using P = CameraControll::PerkType;
        using W = CameraControll::WeaponeType;
        camera->setPerkType(gc->ExplosivBulletPerk() ? P::explosiv : gc->ElectroBulletPerk() ? P::electro : P::none);
        camera->setWeaponType(gc->BuckShotPerk() ? W::shotGun : gc->TwizeShotPerk() ? W::doubleShoot : W::singleShoot);
    }
    // The bullet count, armour and health go back to their unperked values here, so the additions
    // below start from the controller's numbers.
    _countAmoPerk = 0;
    _currDefence = gc->currDefenceHero;
    _currHP = gc->currHPHero;
    // Slots without "prk" in them, such as empty ones, are passed over without a warning.
    for (const std::string& slot : heroPerkSlots(gc->getHeroData(), gc->getHeroId()))
        if (slot.find("prk") != std::string::npos) applyHeroPerk(slot);
}

void HeroController::applyHeroPerk(const std::string& perk) {
    GameControll* gc = _gc.get();
    // Left null on gun levels, which turns the perks that set a bullet or weapon type into no-ops
    // there.
    CameraControll* camera = gunLevel() ? nullptr : cam();
    using P = CameraControll::PerkType;
    using W = CameraControll::WeaponeType;
    if (perk == "prk_hdHunter") {
        _heroPerkMoreMoney = 3;
    } else if (perk == "prk_explosive") {
        if (camera) camera->setPerkType(P::explosiv);
    } else if (perk == "prk_double") {
        // Skipped when the controller already has the double shot, so a shotGun type chosen by
        // buckshot survives if both are owned. With buckshot alone, this perk replaces it with
        // doubleShoot.
        if (camera && !gc->TwizeShotPerk()) camera->setWeaponType(W::doubleShoot);
    } else if (perk == "prk_electric") {
        // Follows the same pattern: if the controller has both explosive and electric, explosive
        // stays; if it has explosive alone, electric takes over.
        if (camera && !gc->ElectroBulletPerk()) camera->setPerkType(P::electro);
    } else if (perk == "prk_buckshot") {
        if (camera) camera->setWeaponType(W::shotGun);
    } else if (perk == "prk_health") {
        // The bonus is also added up separately so that getCurrHPHero can take it off again. With
        // 60 of 100 health the hero fights with 75, and the getter still reports 60.
        _bonusHP += 15;
        _currHP = std::clamp(_currHP + 15, 0, _maxHP);
    } else if (perk == "prk_armor_s") {
        _bonusDef += 25;
        _currDefence = std::clamp(_currDefence + 25, 0, _maxDefence);
    } else if (perk == "prk_armor_b") {
        _bonusDef += 50;
        _currDefence = std::clamp(_currDefence + 50, 0, _maxDefence);
    } else if (perk == "prk_vampire") {
        _vampire = true;
    } else if (perk == "prk_reload") {
        // Multiplies the value taken from the controller, so 1.0 becomes 0.85. The set-up hands
        // the result to the animator afterwards.
        _reloadSpeed *= 0.85f;
    } else if (perk == "prk_bullet") {
        // Each such slot adds one to the count that getAmmoWeapon passes to magazineSize. Gun
        // levels skip it because their magazine is fixed.
        if (!gunLevel()) _countAmoPerk += 1;
    } else {
        eng::Debug::logWarning("HeroController: unknown hero perk '" + perk + "'");
    }
}

// ---- values ---------------------------------------------------------------------------

float HeroController::getSensWeapon() const { return _hasWeaponConf ? decimalNumber(_weaponConf.sens) : 0.0f; }

int HeroController::getZoomSpeed() const { return _weaponConf.zoomSpeed(); }

int HeroController::getAmmoWeapon() const { return _weaponConf.magazineSize(_countAmoPerk); }

// Reports health without the perk bonus. After a hit takes 75 down to 57, a bonus of 15 leaves 42;
// the clamp keeps the result from going below 0.
int HeroController::getCurrHPHero() const { return std::clamp(_currHP - _bonusHP, 0, _maxHP); }

int HeroController::getDefenceHPHero() const { return std::clamp(_currDefence - _bonusDef, 0, _maxDefence); }

// ---- scope and magazine ------------------------------------------------------------------

void HeroController::startToSniper() {
    if (eng::Animator* an = _an.get()) an->setTrigger("ToShot");
    // Every entry into the scope starts with the full protection time, and the flag below lets
    // update count it down.
    _timerToDamageHeroInner = _timerToDamageHero;
    _timerToDamageStart = true;
}

void HeroController::goToCover() {
    if (eng::Animator* an = _an.get()) an->setTrigger("ToCover");
    // Refills the protection and stops the countdown, so none of it is used up behind cover on a
    // sniper level.
    _timerToDamageHeroInner = _timerToDamageHero;
    _timerToDamageStart = false;
}

void HeroController::update() {
    // Gun levels count down all the time, as they have no scope entry to start it. The value runs
    // on below zero; setDamage only asks whether it is still above.
    if (_timerToDamageStart || gunLevel()) _timerToDamageHeroInner -= eng::Time::deltaTime();
}

// The count and its display change before the event, so a listener that asks IsEmptyAmo already
// sees this shot taken off.
void HeroController::minusAmo() {
    --_countAmo;
    PlayerHud::setAmoUI(_countAmo);
    OnShotEvent.raise();
}

// Only starts the animation. The magazine is filled when reloadEndAnim is called, not here.
void HeroController::reloadStart() {
    if (eng::Animator* an = _an.get()) an->setTrigger("ToReload");
}

// Completes a reload for either kind of level: fills the magazine, clears the animator's reload
// state and tells the camera that is in use.
void HeroController::reloadEndAnim() {
    GameControll* gc = _gc.get();
    if (gunLevel()) {
        _countAmo = kGunMagazine;
        if (!_an) _an = getComponentInChildren<eng::Animator>(true);
        if (eng::Animator* an = _an.get()) {
            an->setBool("shot", false);
            an->setBool("reload", false);
        }
        if (!_camFPS)
            if (eng::Camera* main = eng::Camera::main()) _camFPS = main->getComponent<CameraControllFPS>();
        if (CameraControllFPS* fps = _camFPS.get()) fps->endReload();
    } else {
        _countAmo = (gc ? gc->BulletCount() : 0) + getAmmoWeapon();
        // Clears a trigger that is still pending, so that it cannot start a second reload
        // animation after this one.
        if (eng::Animator* an = _an.get()) an->resetTrigger("ToReload");
        if (CameraControll* camera = cam()) camera->endReload();
    }
    PlayerHud::setAmoUI(_countAmo);
    PlayerHud::disableBar();
}

void HeroController::swichWeapon() {
    GameControll* gc = _gc.get();
    // A weapon equipped in the weapon window fires with its own row from the next shot.
    const auto& table = GoogleSheetToJson::weaponConfig;
    if (gc && !gc->isTommyGanLevel && table && gc->CurrWeapon() >= 0 && gc->CurrWeapon() < int(table->weapons.size())) {
        _weaponConf = table->weapons[size_t(gc->CurrWeapon())];
        _hasWeaponConf = true;
        _damage = wholeNumber(_weaponConf.damage);
    }
    // Raised after the row and damage are refreshed but before the magazine is, so a listener
    // reads the new damage and the old count. It is also raised when the next line returns early.
    OnWeaponSwichEvent.raise();
    // Gun levels and levels with a car keep the ammo count they have; elsewhere a switch gives a
    // full magazine of the new weapon.
    if (!gc || gc->isTommyGanLevel || gc->CarHero()) return;
    _countAmo = gc->BulletCount() + getAmmoWeapon();
    PlayerHud::setAmoUI(_countAmo);
}

// ---- gun camera ------------------------------------------------------------------------------

void HeroController::reloadStartFPS() {
    if (eng::Animator* an = _an.get()) {
        an->setBool("shot", false);
        an->setBool("reload", true);
    }
}

// Clears both flags, unlike reloadStartFPS, so the animator is left neither shooting nor
// reloading.
void HeroController::stopShottingFPS() {
    if (eng::Animator* an = _an.get()) {
        an->setBool("shot", false);
        an->setBool("reload", false);
    }
}

void HeroController::fpsShotStart() {
    if (eng::Animator* an = _an.get()) an->setBool("shot", true);
}

void HeroController::fpsShot() {
    if (CameraControllFPS* fps = _camFPS.get()) fps->shot();
}

// ---- hits ---------------------------------------------------------------------------------------

bool HeroController::openForAttackSniper() const {
    // The hero can be hit while the sniper camera is aiming, or at any moment when a gun camera
    // was found.
    CameraControll* camera = cam();
    return (camera && camera->operState == CameraControll::StateOperType::aiming) || bool(_camFPS);
}

// Takes one enemy hit. Armour absorbs a whole hit while there is some left, and nothing spills
// over into health.
void HeroController::setDamage(const eng::Transform* tr, bool sniperShot) {
    GameControll* gc = _gc.get();
    if (!gc || gc->levelEnd()) return;
    // An ordinary hit counts only when the hero is exposed and the protection time is over. A
    // sniper shot skips both conditions.
    if (!sniperShot && (!openForAttackSniper() || _timerToDamageHeroInner > 0)) return;

    SoundControll::play(kFleshSound + std::to_string(eng::Random::range(1, 4)));
    if (!_noDamage) {
        const bool armourHit = _currDefence > 0;
        if (armourHit) {
            // With a maximum of 100 a hit costs 18, so 20 armour drops to 2, and the next line
            // rounds such a small rest down to 0. The following hit then reaches health.
            _currDefence = std::clamp(_currDefence - int(double(_maxDefence) * kHitShare), 0, _maxDefence);
            if (_currDefence < 4) _currDefence = 0;
        } else {
            _currHP = std::clamp(_currHP - int(double(_maxHP) * kHitShare), 0, _maxHP);
        }
        if (HeroHealBar* bar = _bar.get()) bar->setUIBar(_currHP, _maxHP, _currDefence, _maxDefence, armourHit);
    }
    // Every accepted hit, a sniper's included, starts the protection again, so several ordinary
    // attackers cannot drain the hero at once.
    _timerToDamageHeroInner = _timerToDamageHero;
    if (CameraShake* shake = CameraShake::onMainCamera()) shake->Shake();
    PlayerHud::setDamageHeroUI(tr);
    if (_currHP <= 0) gc->heroDead();
}

void HeroController::vampereKill() {
    if (!_vampire) return;
    if (!_vampAnim) {
        // The animator is looked up at the first kill that needs it and then kept. If it is not
        // found, the healing below still happens.
        eng::GameObject* windows = PlayerHud::shotWindows();
        if (windows) _vampAnim = eng::Content::childComponent<eng::Animator>(*windows, "Vampire", "Animator");
    }
    if (eng::Animator* anim = _vampAnim.get()) anim->play("Vampire_ui");
    // Adds five percent, truncated and capped at the maximum: 50 becomes 52, and 97 becomes 100.
    _currHP = std::clamp(int(double(_currHP) * 1.05), 0, _maxHP);
    if (HeroHealBar* bar = _bar.get()) bar->setVampireUIBar(_currHP, _maxHP);
}

// ---- death and second life ------------------------------------------------------------------

void HeroController::dead() {
    _heroDead = true;
    if (!gunLevel()) {
        if (eng::Animator* an = _an.get()) an->play("death");
        if (CameraControll* camera = cam()) {
            // The sniper camera is told that the level has ended before the gun is sent to its
            // place.
            camera->setLevelEnd(true);
            camera->gunGoToPlace();
        }
        if (HeroFaceAnimation* face = HeroFaceAnimation::heroFaceInstance.get()) face->dead();
    } else {
        if (eng::Animator* an = _an.get()) an->setTrigger("dead");
        if (CameraControllFPS* fps = _camFPS.get()) fps->setLevelEnd(true);
    }
}

// Marks the hero dead as dead does, but leaves the cameras' level end flag alone, since play can
// go on. resurUIEnd takes the mark off again.
void HeroController::secondLife() {
    _heroDead = true;
    if (CameraControll* camera = cam()) camera->gunGoToPlace();
    if (eng::Animator* an = _an.get()) an->play("death");
    PlayerHud::showSecondLife();
}

void HeroController::resuraction() {
    if (eng::Animator* an = _an.get()) an->setTrigger("resuraction");
}

void HeroController::resurUIEnd() {
    _heroDead = false;
    // Health starts again from the controller's value, while armour stays as it was at the moment
    // of death.
    if (GameControll* gc = _gc.get()) _currHP = std::clamp(gc->currHPHero, 0, _maxHP);
    if (HeroHealBar* bar = _bar.get()) bar->setStartVal(_currHP, _maxHP, _currDefence, _maxDefence);
    PlayerHud::resuractionEnd();
}

// ---- car levels ------------------------------------------------------------------------------------

void HeroController::carUpAndRemoveBox() { startSequence(carLiftSequence()); }

eng::Task HeroController::carLiftSequence() {
    eng::Ref<GameControll> gc = _gc;
    if (!gc) co_return;
    // The goal is fixed once, from the height at the start. At 2.5 units per second the one unit
    // takes about 0.4 seconds.
    const float target = gc->transform().position().y + 1.0f;
    // The reference is tested again after each wait, because the controller can be destroyed
    // between frames.
    while (gc && gc->transform().position().y < target) {
        eng::Vec3 p = gc->transform().position();
        // The minimum keeps a long frame from carrying the object past the goal.
        p.y = std::min(p.y + 2.5f * eng::Time::deltaTime(), target);
        gc->transform().setPosition(p);
        co_await eng::NextFrame();
    }
    if (!gc) co_return;
    eng::Vec3 p = gc->transform().position();
    p.y = target;
    gc->transform().setPosition(p);
}

// ---- impact effects ----------------------------------------------------------------------------------

void HeroController::bulletExpl(const eng::Vec3& pos, const eng::RaycastHit& hit, bool isShotGun, float time) {
    eng::GameObject* struck = hit.transform ? &hit.transform->gameObject() : hit.gameObject();
    const std::string tag = struck ? struck->tag() : std::string();
    const bool onHeroCar = tag == "car" && _gc && _gc->CarHero();
    // On the hero's own car the effect hangs on the struck part and so moves with it. Otherwise it
    // goes under the shared bullet parent.
    eng::Transform* parent = onHeroCar && struck ? &struck->transform() : _buletParent.get();
    const eng::Quat facing = eng::math::lookRotation(eng::math::safeNormalize(hit.normal));

    if (isShotGun) {
        static const std::string kCar = "VFX/Tommy_bull_exp/B_t_car", kHuman = "VFX/Tommy_bull_exp/B_t_human",
                                 kMain = "VFX/Tommy_bull_exp/B_t_main";
        const std::string& path = tag == "car" ? kCar : tag == "Human" ? kHuman : kMain;
        eng::GameObject* templ = eng::Content::prefab(&gameObject(), path);
        if (!templ) return;
        // Nine pellets a shot: their puffs come from a pool. A puff taken
        // again is stopped and cleared, so it starts as a new one.
        eng::GameObject* effect = eng::ObjectPool::take(*templ, pos, facing, parent);
        if (!effect) return;
        effect->transform().setPositionAndRotation(pos, facing);
        auto* particles = effect->getComponentInChildren<eng::ParticleSystem>(true);
        if (particles) {
            particles->stop();
            particles->clear();
        }
        startSequence(impactLater(particles, time));
        // The puff goes back half a second after it starts: with a delay of 0.2 it plays at 0.2
        // and is released at 0.7. A longer effect would be cut short by this.
        eng::ObjectPool::release(*effect, time + 0.5f);
        return;
    }

    // There is one instance for each kind of target, so a new hit on the same kind moves it and
    // ends the effect of the earlier hit.
    eng::Ref<eng::ParticleSystem> kept = tag == "car" ? _bulletExplosivCar
                                         : tag == "Human" ? _bulletExplosivHuman
                                                          : _bulletExplosivOther;
    _bulletExplosiv = kept;
    eng::ParticleSystem* particles = kept.get();
    if (!particles) return;
    eng::Transform& t = particles->transform();
    // An effect left on the hero's car by an earlier hit is brought back here when the next target
    // needs another parent.
    if (t.parent() != parent) t.setParent(parent);
    t.setPositionAndRotation(pos, facing);
    particles->stop();
    particles->clear();
    particles->play();
}

// Holds a reference instead of a plain pointer, so an effect destroyed during the wait is skipped.
eng::Task HeroController::impactLater(eng::Ref<eng::ParticleSystem> effect, float time) {
    if (time > 0) co_await eng::WaitSeconds(time);
    if (eng::ParticleSystem* p = effect.get()) p->play();
}
