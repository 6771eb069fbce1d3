/*
 * Runs the scoped rifle as a state machine on operState: a press starts the zoom in, a full zoom
 * allows a shot, and the shot sequence ends either back in aiming or in the zoom out to idle.
 * update reads the first touch each frame and turns an unseen target, _immOperator, which the rig
 * _operator then follows. Zooms, recoil and waits are coroutines that move operState on when they
 * finish, and both zooms stop the running sequences before they start. _isReload and _levelEnd are
 * shared flags that keep the scope from opening again.
 */
#include "game/player/CameraControll.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Content.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Debug.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweener.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "game/audio/SoundControll.h"
#include "game/core/GameControll.h"
#include "game/core/GameSetting.h"
#include "game/core/GameSettingWeapon.h"
#include "game/player/CameraLook.h"
#include "game/player/HeroBulet.h"
#include "game/player/HeroController.h"
#include "game/player/PlayerHud.h"
#include "game/props/ShellGenerator.h"

ENG_COMPONENT(CameraControll) {
    t.field("operState", &CameraControll::operState);
    t.field("weaponeType", &CameraControll::weaponeType);
    t.method("gunGoToShot", &CameraControll::gunGoToShot);
    t.method("gunGoToPlace", &CameraControll::gunGoToPlace);
    t.method("endReload", &CameraControll::endReload);
    t.method("isButtonCancelEnter", &CameraControll::isButtonCancelEnter);
    t.method("isButtonCancelExit", &CameraControll::isButtonCancelExit);
}

namespace {

constexpr const char* kBulletTemplate = "VFX/hero_trail";
constexpr const char* kMuzzleFlash = "VFX/Muzzle_flash";
constexpr const char* kDrawSound = "sound/Weapons/Hero_sniper/Riffle_Draw_";
constexpr const char* kShotSound = "sound/Weapons/Hero_sniper/Hero_rif_1/Riffle_1_shoot_";
constexpr const char* kEmptySound = "sound/Weapons/Hero_sniper/Riffle_Reload_after_shoot";
constexpr int kUiLayer = 5;
// Touches are read in units of 1/1080 of the screen width on every device.
constexpr float kAdaptiveWidth = 1080.0f;

// Into (-180, 180].
eng::Quat nlerp(eng::Quat a, eng::Quat b, float t) {
    // A quaternion and its negative are the same rotation; flipping one when the dot product is
    // negative makes the blend take the shorter way round.
    if (glm::dot(a, b) < 0) b = -b;
    eng::Quat q(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
    return glm::normalize(q);
}

// Shows the scope's cancel control again however the shot sequence ends,
// including when a zoom stops it half-way.
struct ShowOnExit {
    eng::Ref<eng::GameObject> button;
    ~ShowOnExit() {
        if (eng::GameObject* b = button.get()) b->setActive(true);
    }
};

}  // namespace

// ---- set-up ------------------------------------------------------------------------

void CameraControll::setUp() {
    setUpRig();
    _settingWeapon = GameSettingWeapon::gameSettingWeapon.get();

    // The target is a sibling of the rig, not a child, so turning the rig does not drag the target
    // along. It starts in the same pose, so there is no lag to catch up at first.
    eng::GameObject* imm = eng::createObject("_immOperator", _operator->transform().parent());
    imm->transform().setPositionAndRotation(_operator->transform().position(), _operator->transform().rotation());
    _immOperator = imm;

    _operAnim = eng::Content::component<eng::Animator>(*_operator, "Animator");
    eng::GameObject* helper = eng::Content::child(*_operator, "fovHelper", eng::Content::optional);
    if (!helper) helper = eng::Content::find(&gameObject(), "fovHelper");
    _fovHelper = helper;

    const float corrector = _setting ? _setting->fovCorrector : 1.0f;
    const float distance = helper ? glm::length(helper->transform().position() - transform().position()) : 0.0f;
    if (distance > 1e-4f) {
        // A farther helper means a narrower view: with _fovOut 60, distance 30 and corrector 1
        // this gives 60 / 30 * 5 = 10.
        _fovIn = _fovOut / distance * 5.0f * corrector;
    } else {
        eng::Debug::logError("CameraControll: no 'fovHelper' in front of the camera; the scope does not magnify");
        _fovIn = _fovOut;
    }

    _exitBtn = PlayerHud::scopeExit();
    // The cancel control tells the rifle while the finger is over it.
    if (eng::GameObject* exit = _exitBtn.get()) {
        auto* trigger = exit->getComponent<eng::EventTrigger>();
        if (!trigger) trigger = exit->addComponent<eng::EventTrigger>();
        trigger->pointerEnter.add(this, &CameraControll::isButtonCancelEnter);
        trigger->pointerExit.add(this, &CameraControll::isButtonCancelExit);
    }

    findShells();

    if (GameControll* gc = _gc.get()) {
        // Perks are tested in order of priority: buckshot wins over the double shot, and below,
        // explosive wins over electro. Without a shot perk weaponeType keeps the value it already
        // had.
        if (gc->BuckShotPerk()) weaponeType = WeaponeType::shotGun;
        else if (gc->TwizeShotPerk()) weaponeType = WeaponeType::doubleShoot;
        if (gc->ExplosivBulletPerk()) _perkType = PerkType::explosiv;
        else if (gc->ElectroBulletPerk()) _perkType = PerkType::electro;
        if (_setting && _setting->IsBossLevel) gc->setBoss();
    }
}

void CameraControll::onDestroy() {
    CameraRig::onDestroy();
    // The recoil tween writes to this transform, so it must not outlive the component.
    if (_sequence) _sequence->kill();
}

void CameraControll::heroChench() {
    CameraRig::heroChench();
    findShells();
}

// The shell pool sits beside the hero, on "shellCont" under the hero's parent.
void CameraControll::findShells() {
    HeroController* h = _hero.get();
    eng::GameObject* heroParent = h ? h->gameObject().parentObject() : nullptr;
    eng::GameObject* shells = heroParent ? eng::Content::child(*heroParent, "shellCont") : nullptr;
    if (shells) _shellGen = shells->getComponent<ShellGenerator>();
    else eng::Debug::logWarning("CameraControll: no 'shellCont' beside the hero; no shells are shown");
}

// ---- per frame ------------------------------------------------------------------------

void CameraControll::update() {
    if (lookHeld()) return;
    // The order matters: cancelCheck first turns a lift during the zoom in into a retreat, and
    // shotCheck comes last so that a shot leaves after this frame's turn of the rig.
    cancelCheck();
    lookUpdate();
    shotCheck();
}

void CameraControll::isButtonCancelExit() {
    const bool lifting = !fingerDown() || eng::Input::getTouch(0).phase == eng::TouchPhase::Ended ||
                         eng::Input::getTouch(0).phase == eng::TouchPhase::Canceled;
    // If the flag were cleared by the lift itself, shotCheck would take a lift over the cancel
    // control for the trigger and fire.
    if (!lifting) _isGuiButton = false;
}

void CameraControll::cancelCheck() {
    // A new touch starts off the cancel control unless it lands on it (the
    // control reports that after this update).
    if (fingerDown() && eng::Input::getTouch(0).phase == eng::TouchPhase::Began) _isGuiButton = false;
    if (operState == StateOperType::runningToAim && !fingerDown()) gunGoToPlace();
}

bool CameraControll::pointerOnUi() const {
    eng::GameObject* selected = eng::EventSystem::currentSelectedGameObject();
    return (selected && selected->layer() == kUiLayer) || _isGuiButton;
}

void CameraControll::shotCheck() {
    if (operState == StateOperType::aiming && !fingerDown() && !pointerOnUi()) shot();
}

void CameraControll::lookUpdate() {
    if (fingerDown()) {
        const eng::Touch& touch = eng::Input::getTouch(0);
        const float w = float(std::max(1, eng::Screen::width()));
        const float h = float(std::max(1, eng::Screen::height()));
        // Both axes end up scaled by 1080 / w: on a 540 by 960 screen the touch (270, 480) becomes
        // (540, 960), so a drag across the same share of the width turns the view equally at other
        // resolutions.
        const eng::Vec2 point(touch.position.x / w * kAdaptiveWidth, touch.position.y / h * kAdaptiveWidth * (h / w));
        if (touch.phase == eng::TouchPhase::Began) {
            firstPoint = point;
        } else if (touch.phase == eng::TouchPhase::Moved) {
            GameControll* gc = _gc.get();
            const float idleSens = gc ? gc->sensivityIdle : 5.0f;
            const float aimSens = gc ? gc->sensivity : 3.0f;
            const float s = operState == StateOperType::idle ? idleSens : aimSens;
            turnHorizontal(-(point.x - firstPoint.x) * s);
            turnVertical((point.y - firstPoint.y) * s);
            // Moving the anchor along makes each turn depend on the new movement only. In idle
            // with sensitivity 5, a drag 10 units to the right asks for a turn of -50, and in the
            // other states with 3 for -30.
            firstPoint = point;
        }
    }

    // The rig follows the look target, faster the further it lags behind.
    eng::Transform& rig = _operator->transform();
    eng::Transform& target = _immOperator->transform();
    const float lag = eng::math::angle(rig.forward(), target.forward());
    const float scope = _gc ? _gc->sensScope : 6.0f;
    const float weapon = _hero ? _hero->getSensWeapon() : 1.0f;
    // With a frame of 0.02 s, scope 6 and weapon 1, a lag of up to 5 gives t = 0.12 and a lag of
    // 10 gives 0.24. The cap at 1 stops a long frame from overshooting the target. This runs
    // without a finger down too, so the rig still settles after a lift.
    const float t = std::clamp(eng::Time::deltaTime() * scope * weapon * std::max(lag / 5.0f, 1.0f), 0.0f, 1.0f);
    rig.setRotation(nlerp(rig.rotation(), target.rotation(), t));
}

void CameraControll::turnHorizontal(float amount) {
    CameraLook::turnHorizontal(_immOperator->transform(), amount, _limitLEFT, _limitRIGHT);
}

void CameraControll::turnVertical(float amount) {
    CameraLook::turnVertical(_immOperator->transform(), amount, _limitTOP, _limitDOWN);
}

// ---- scope ----------------------------------------------------------------------------------

void CameraControll::gunGoToShot() {
    // A press counts only from idle, so a second one during a zoom or a shot is ignored, and a
    // reload or the end of the level blocks it as well.
    if (operState != StateOperType::idle || _levelEnd || _isReload) return;
    operState = StateOperType::runningToAim;
    if (eng::Animator* anim = _operAnim.get()) anim->setTrigger("ToShot");
    zoomIn();
    if (HeroController* h = _hero.get()) h->startToSniper();
    firstTapCheck();
    playDrawSound();
}

void CameraControll::firstTapCheck() {
    if (_isFirstPricel) return;
    _isFirstPricel = true;
    PlayerHud::showShotWindows();
    PlayerHud::lobbyHide();
}

void CameraControll::playDrawSound() { SoundControll::play(kDrawSound + std::to_string(eng::Random::range(1, 4))); }

void CameraControll::zoomIn() {
    PlayerHud::showScope(true);
    PlayerHud::showOptions(false);
    PlayerHud::helperHide();
    // A zoom still running would go on changing fieldOfView against the new one, so the sequences
    // are stopped first.
    stopAllSequences();
    startSequence(zoomInSequence());
}

eng::Task CameraControll::zoomInSequence() {
    eng::Camera* cam = _camMain.get();
    if (!cam) co_return;
    const float z = float(_hero ? _hero->getZoomSpeed() : 100);
    // The rate is set so that the zoom lasts z / 100 seconds from wherever it starts: from 60 to
    // 10 with z = 50 it is 100 per second, or half a second. A higher z is slower.
    const float rate = (cam->fieldOfView - _fovIn) / z * 100.0f;
    while (true) {
        if (!_camMain) co_return;
        if (cam->fieldOfView > _fovIn) {
            cam->fieldOfView = std::max(cam->fieldOfView - rate * eng::Time::deltaTime(), _fovIn);
            co_await eng::NextFrame();
        } else {
            cam->fieldOfView = _fovIn;
            // From here on shotCheck can fire; a lift before this point is left to cancelCheck.
            operState = StateOperType::aiming;
            co_return;
        }
    }
}

void CameraControll::gunGoToPlace() {
    operState = StateOperType::runningToCover;
    if (HeroController* h = _hero.get()) h->goToCover();
    if (eng::Animator* anim = _operAnim.get()) anim->setTrigger("ToCover");
    zoomOut();
    playDrawSound();
    _isGuiButton = false;
}

void CameraControll::zoomOut() {
    PlayerHud::showScope(false);
    if (!_levelEnd) PlayerHud::showOptions(true);
    stopAllSequences();
    startSequence(zoomOutSequence());
}

eng::Task CameraControll::zoomOutSequence() {
    eng::Camera* cam = _camMain.get();
    if (!cam) co_return;
    // The way back takes 0.3 seconds from any narrower view: from 10 to 60 the rate is about 167
    // per second. The last step may overshoot, so the exact value is set after the loop.
    const float rate = (_fovOut - cam->fieldOfView) / 30.0f * 100.0f;
    while (cam->fieldOfView < _fovOut) {
        cam->fieldOfView += rate * eng::Time::deltaTime();
        co_await eng::NextFrame();
    }
    cam->fieldOfView = _fovOut;
    operState = StateOperType::idle;
    if (!_levelEnd && !_isReload && !heroDead()) PlayerHud::helperShow();
    // The reload waits until here, when the rifle is back in idle. The helper stays hidden above
    // while _isReload is set, and endReload shows it again.
    checkedReload();
}

void CameraControll::checkedReload() {
    if (!_isReload) return;
    if (HeroController* h = _hero.get()) h->reloadStart();
}

void CameraControll::endReload() {
    _isReload = false;
    if (!_levelEnd) PlayerHud::helperShow();
}

// ---- shot --------------------------------------------------------------------------------------

void CameraControll::shot() {
    if (_levelEnd || heroDead()) return;
    if (GameControll* gc = _gc.get()) gc->AttamptEnemy();
    // While the state is impact, neither gunGoToShot nor shotCheck acts, so one lift fires once.
    operState = StateOperType::impact;
    if (eng::GameObject* exit = _exitBtn.get()) exit->setActive(false);
    const bool recoil = _setting ? _setting->impactRiffle : true;
    startSequence(recoil ? recoilSequence() : plainSequence());
}

void CameraControll::playShotSound() {
    SoundControll::play(kShotSound + std::to_string(eng::Random::range(1, 3)), 1.0f);
    muzzleFlash();
}

void CameraControll::muzzleFlash() {
    eng::GameObject* templ = eng::Content::prefab(&gameObject(), kMuzzleFlash);
    if (!templ) return;
    // A child of the camera, so the kick carries it with the view.
    eng::GameObject* flash = eng::instantiate(*templ, &transform());
    flash->transform().setLocalPosition(eng::Vec3(0, -0.32f, 4.0f));
    eng::destroy(flash, 0.25f);
}

void CameraControll::startRecoil() {
    const float time = _settingWeapon ? _settingWeapon->tweenTimeUp : GameSettingWeapon::defaultTweenTimeUp;
    const float kick = _settingWeapon ? _settingWeapon->upPower : 1.7f;
    const eng::Vec3 e = transform().localEulerAngles();
    // The kick is taken off the current pitch, so a second call while the camera is tilted adds to
    // the first: from 0 with upPower 1.7 the goals are -1.7 and, if that was reached, -3.4.
    _sequence = eng::Tweens::rotateLocal(transform(), eng::Vec3(e.x - kick, e.y, e.z), time);
    if (_settingWeapon) _sequence->setEase(_settingWeapon->tween);
}

void CameraControll::stopRecoil() {
    if (_sequence) _sequence->kill();
    _sequence.reset();
}

eng::Task CameraControll::recoilSequence() {
    ShowOnExit exitShown{_exitBtn};
    const float up = _settingWeapon ? _settingWeapon->tweenTimeUp : GameSettingWeapon::defaultTweenTimeUp;
    if (weaponeType == WeaponeType::shotGun) {
        playShotSound();
        ShotGunShoot();
        startRecoil();
        co_await eng::WaitSeconds(up);
    } else {
        if (HeroController* h = _hero.get()) h->minusAmo();
        if (ShellGenerator* shells = _shellGen.get()) shells->shellOn();
        playShotSound();
        // The bullet reads the camera's forward, so firing before startRecoil sends it along the
        // line the player aimed.
        InstantiateBullet(0.25f, 2.0f, 0.0f);
        stopRecoil();
        startRecoil();
        if (weaponeType == WeaponeType::doubleShoot) {
            co_await eng::WaitSeconds(up * 0.5f);
            // The second bullet of a double shot costs no cartridge.
            if (ShellGenerator* shells = _shellGen.get()) shells->shellOn();
            playShotSound();
            // stopRecoil freezes the half-done kick, so the second bullet leaves along that tilt
            // and the new kick starts from it. With tweenTimeUp 0.2 the second bullet comes at 0.1
            // s and the re-basing at 0.3 s.
            stopRecoil();
            InstantiateBullet(0.25f, 2.0f, 0.0f);
            startRecoil();
        }
        co_await eng::WaitSeconds(up);
    }

    rebaseRig();
    if (_hero && _hero->IsEmptyAmo()) {
        magazineEmpty(true);
        co_return;
    }
    co_await afterRecoil();
}

eng::Task CameraControll::plainSequence() {
    ShowOnExit exitShown{_exitBtn};
    if (_hero && _hero->IsEmptyAmo()) {
        magazineEmpty(false);
        co_return;
    }
    co_await eng::WaitSeconds(0.4f);
    co_await afterRecoil();
}

// Stay in the scope only when the player touches again soon after the shot.
eng::Task CameraControll::afterRecoil() {
    if (fingerDown()) {
        operState = StateOperType::aiming;
        co_return;
    }
    co_await eng::WaitSeconds(GameSetting::WaitToBack);
    if (!fingerDown()) {
        gunGoToPlace();
        co_return;
    }
    co_await eng::WaitSeconds(0.2f);
    operState = StateOperType::aiming;
}

void CameraControll::magazineEmpty(bool withSound) {
    if (withSound) SoundControll::play(kEmptySound, 0.4f);
    // The flag must be set before gunGoToPlace, since checkedReload at the end of the zoom out
    // reads it to start the reload.
    _isReload = true;
    if (!_levelEnd) PlayerHud::enableReloadBar();
    gunGoToPlace();
}

void CameraControll::rebaseRig() {
    // The kick is over; a tween still finishing this frame would write its
    // end pose over the re-based camera and the tilt would add up shot by shot.
    stopRecoil();
    eng::Transform& rig = _operator->transform();
    // The kick is moved from the camera into the rig and so stays in the aim. The camera's forward
    // has to be read before its local angles are zeroed, the second rotation drops the roll, and
    // the target is given the same pose, or lookUpdate would pull the view back to where it was
    // before the shot.
    rig.setRotation(eng::math::lookRotation(transform().forward()));
    const eng::Vec3 e = rig.localEulerAngles();
    rig.setLocalRotation(eng::math::euler(e.x, e.y, 0));
    transform().setLocalEulerAngles(eng::Vec3(0));
    _immOperator->transform().setPositionAndRotation(rig.position(), rig.rotation());
}

// ---- bullets ----------------------------------------------------------------------------------------

eng::GameObject* CameraControll::makeBullet() {
    eng::GameObject* templ = eng::Content::prefab(&gameObject(), kBulletTemplate);
    if (!templ) {
        eng::Debug::logError(std::string("CameraControll: no bullet template '") + kBulletTemplate + "'");
        return nullptr;
    }
    // Bullets come from a pool: a shot (nine for buckshot) would otherwise
    // make and destroy copies each time.
    eng::GameObject* bullet = eng::ObjectPool::takeInactive(*templ, transform().parent());
    if (!bullet) return nullptr;
    // A used copy may still carry the settings of its last flight, so it is set up from the
    // template before the caller configures it.
    if (auto* hb = bullet->getComponent<HeroBulet>())
        if (const auto* model = templ->getComponent<HeroBulet>()) hb->startAsCopyOf(*model);
    bullet->transform().setPosition(transform().position());
    return bullet;
}

void CameraControll::InstantiateBullet(float randomPower, float speed, float wait) {
    eng::Vec3 d = transform().forward() * 50.0f;
    eng::GameObject* bullet = makeBullet();
    if (!bullet) return;
    auto* hb = bullet->getComponent<HeroBulet>();
    // d is 50 long, so a shift of 0.25 at right angles bends the line by about 0.3 degrees, and
    // buckshot with 1.5 by about 1.7. A single shot gets no scatter.
    if (weaponeType == WeaponeType::doubleShoot) d.x += eng::Random::range(-randomPower, randomPower);
    if (weaponeType == WeaponeType::shotGun) {
        d.x += eng::Random::range(-randomPower, randomPower);
        d.y += eng::Random::range(-randomPower, randomPower);
        // Takes the start point 5 units back along the view and 5 forward along the scattered
        // line; a pellet shifted sideways by 1.5 thus starts about 0.15 off the centre.
        bullet->transform().setPosition(bullet->transform().position() - transform().forward() * 5.0f +
                                        glm::normalize(d) * 5.0f);
        if (hb) {
            hb->setSpeed(speed);
            hb->setWaitTime(wait);
            hb->setWeaponeType(WeaponeType::shotGun);
        }
    }
    bullet->transform().setParent(transform().parent());
    bullet->transform().setRotation(eng::math::lookRotation(d));
    if (hb) hb->setVector(d);
    else bullet->setActive(true);
    eng::ObjectPool::release(*bullet, 1.0f);
}

void CameraControll::oneBulet() {
    const eng::Vec3 d = transform().forward() * 50.0f;
    eng::GameObject* bullet = makeBullet();
    if (!bullet) return;
    auto* hb = bullet->getComponent<HeroBulet>();
    if (hb) {
        hb->mainBulletShotGun = true;
        hb->setWeaponeType(weaponeType);
    }
    bullet->transform().setParent(transform().parent());
    bullet->transform().setRotation(eng::math::lookRotation(d));
    if (hb) hb->setVector(d);
    else bullet->setActive(true);
    eng::ObjectPool::release(*bullet, 1.0f);
}

void CameraControll::ShotGunShoot() {
    if (HeroController* h = _hero.get()) h->minusAmo();
    if (ShellGenerator* shells = _shellGen.get()) shells->shellOn();
    oneBulet();
    const float spread = _settingWeapon ? _settingWeapon->drobRadius : 1.5f;
    // Eight scattered pellets join the one from oneBulet, nine for one cartridge, with wait times
    // from 0 to 7.
    for (int i = 0; i < 8; ++i) InstantiateBullet(spread, 8.0f, float(i));
}

// ---- end of level -----------------------------------------------------------------------------------

void CameraControll::levelWin() {
    // Set at once, which blocks the scope and further shots, while _stopDrag follows only after
    // the wait.
    _levelEnd = true;
    PlayerHud::helperHide();
    PlayerHud::winUI();
    startSequence(levelWinSequence());
}

eng::Task CameraControll::levelWinSequence() {
    co_await eng::WaitSeconds(_setting ? _setting->WaitToWin : GameSetting::defaultWaitToWin);
    _stopDrag = true;
}
