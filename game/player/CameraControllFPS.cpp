/*
 * Runs an automatic gun in first person as a machine of two states, idle and shot. toShot enters
 * the firing state, shot resolves one round with a sorted ray cast and passes what it strikes to
 * dispatch, and an empty magazine puts the state back to idle until endReload lets fire resume.
 * Meanwhile update adds recoil and finger drag to the rig's rotation and leaves the firing state
 * once the finger lifts. The flags _levelEnd, _isReload and _stopDrag gate these paths, and the
 * hero reference supplies ammunition, damage and the muzzle.
 */
#include "game/player/CameraControllFPS.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Content.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweener.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "game/audio/SoundControll.h"
#include "game/core/GameControll.h"
#include "game/core/GameSetting.h"
#include "game/core/StaticFunction.h"
#include "game/player/BulletTrailEffectTommyGan.h"
#include "game/player/CameraLook.h"
#include "game/player/HeroController.h"
#include "game/player/HitReactions.h"
#include "game/player/PlayerHud.h"

ENG_COMPONENT(CameraControllFPS) {
    t.field("operState", &CameraControllFPS::operState);
    t.method("toShot", &CameraControllFPS::toShot);
    t.method("shot", &CameraControllFPS::shot);
    t.method("endReload", &CameraControllFPS::endReload);
}

namespace {

constexpr const char* kTrailTemplate = "VFX/Bullet_trail_tommyGan";
constexpr const char* kShotSound = "sound/Weapons/Hero_tommy/Tommy_Hero_shoot";
constexpr const char* kMagIn = "sound/Weapons/Hero_tommy/Mag_in";
constexpr const char* kMagOut = "sound/Weapons/Hero_tommy/Mag_out";
constexpr const char* kMuzzlePath = "Tommy_hands/Tommy/avtomat/startTrail";
constexpr int kUiLayer = 5;
constexpr int kIgnoredLayer = 30;
constexpr float kRayLength = 350.0f;
constexpr float kFovTime = 0.3f;
// Drags and shakes this small are noise.
constexpr float kDeadZone = 0.5f;
constexpr float kAdaptiveWidth = 1080.0f;

// Values up to 0.5 in size become 0, and larger ones pass unchanged instead of being reduced by
// the threshold: 0.5 gives 0, 0.6 stays 0.6.
float outsideDeadZone(float v) { return std::fabs(v) <= kDeadZone ? 0.0f : v; }

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// The object a hit names: the body's object when the collider belongs to one.
eng::GameObject* hitObject(const eng::RaycastHit& hit) {
    if (eng::Transform* t = hit.transform.get()) return &t->gameObject();
    return hit.gameObject();
}

}  // namespace

// ---- set-up ------------------------------------------------------------------------

void CameraControllFPS::start() {
    CameraRig::start();
    // The hero finishes its own set-up in its start; the muzzle may only exist then.
    if (!_startPos) findMuzzle();
}

void CameraControllFPS::setUp() {
    // Must come first: it fills _hero, which findMuzzle reads below.
    setUpRig();
    if (eng::GameObject* templ = eng::Content::prefab(&gameObject(), kTrailTemplate)) {
        _buletTrail_1 = makeTrail(*templ);
        _buletTrail_2 = makeTrail(*templ);
    }
    findMuzzle();
}

eng::GameObject* CameraControllFPS::makeTrail(eng::GameObject& templ) {
    eng::GameObject* trail = eng::instantiateInactive(templ, transform().parent());
    trail->setActive(false);
    return trail;
}

void CameraControllFPS::findMuzzle() {
    HeroController* h = _hero.get();
    if (!h) return;
    // Overwrites the old reference even if the path is not found; fireTracer then leaves the
    // tracer's position as it is.
    _startPos = eng::Content::child(h->gameObject(), kMuzzlePath);
}

void CameraControllFPS::onDestroy() {
    CameraRig::onDestroy();
    if (_fovSequence) _fovSequence->kill();
}

void CameraControllFPS::heroChench() {
    // The base call replaces _hero, so the muzzle has to be looked up after it, or it would come
    // from the old model.
    CameraRig::heroChench();
    findMuzzle();
}

// ---- per frame ------------------------------------------------------------------------

bool CameraControllFPS::pointerOnUi() const {
    // Tests the selected UI object, not the pointer's position, so while an object on the UI layer
    // stays selected releaseCheck does not end the firing.
    eng::GameObject* selected = eng::EventSystem::currentSelectedGameObject();
    return selected && selected->layer() == kUiLayer;
}

void CameraControllFPS::update() {
    // This also skips releaseCheck, so a pause keeps the firing state until the view is free
    // again.
    if (lookHeld()) return;
    aimShake();
    lookUpdate();
    // Runs last, so the shake and the drag of this frame still use the firing state and its lower
    // sensitivity.
    releaseCheck();
}

void CameraControllFPS::aimShake() {
    if (operState != StateOperType::shot) return;
    if (_setting && !_setting->shakeEnable) return;
    // With the fallback of 0.5 the horizontal draw lies between -2.5 and 2.5 and the vertical one
    // between -1.25 and 2.5. Draws inside the dead zone become 0, so an axis may rest for a frame.
    const float shakeX = _setting ? _setting->tommiGunCamShakeX : 0.5f;
    const float shakeY = _setting ? _setting->tommiGunCamShakeY : 0.5f;
    // More up than down: the muzzle climbs.
    const float x = outsideDeadZone(eng::Random::range(-5.0f * shakeX, 5.0f * shakeX));
    const float y = outsideDeadZone(eng::Random::range(-2.5f * shakeY, 5.0f * shakeY));
    const float s = _gc ? _gc->sensivityFPS : 2.5f;
    turnHorizontal(-x * s);
    turnVertical(y * s);
}

void CameraControllFPS::lookUpdate() {
    if (!fingerDown()) return;
    const eng::Touch& touch = eng::Input::getTouch(0);
    // Adaptive units: 1080 across the width and the same unit upwards, as the rifle reads them.
    const float w = float(std::max(1, eng::Screen::width()));
    // The lower bound of 1 keeps the divisions below valid if the screen reports a size of zero.
    const float h = float(std::max(1, eng::Screen::height()));
    // The height cancels out, so both axes use 1080 / width: on a 540 by 960 screen a touch at
    // (270, 480) becomes (540, 960).
    const eng::Vec2 point(touch.position.x / w * kAdaptiveWidth, touch.position.y / h * kAdaptiveWidth * (h / w));
    if (touch.phase == eng::TouchPhase::Began) {
        firstPoint = point;
    } else if (touch.phase == eng::TouchPhase::Moved) {
        const float dx = outsideDeadZone(point.x - firstPoint.x);
        const float dy = outsideDeadZone(point.y - firstPoint.y);
        GameControll* gc = _gc.get();
        const float idle = gc ? gc->sensivityFPSIdle : 5.0f;
        const float firing = gc ? gc->sensivityFPS : 2.5f;
        const float s = operState == StateOperType::idle ? idle : firing;
        // CameraLook negates the amount again, so a drag to the right raises the yaw, while a
        // positive vertical amount lowers the pitch and looks up.
        turnHorizontal(-dx * s);
        turnVertical(dy * s);
        // The anchor follows the finger even when the step fell inside the dead zone, so tiny
        // steps are dropped and do not add up.
        firstPoint = point;
    }
}

void CameraControllFPS::releaseCheck() {
    if (operState != StateOperType::shot || pointerOnUi()) return;
    if (fingerDown() && !_stopDrag) return;
    // Uses the same condition as the narrowing in toShot, so the two stay paired; missing settings
    // count as enabled.
    if (!_setting || _setting->tommiGunFovNeed) tweenFov(kFovBack);
    operState = StateOperType::idle;
    if (HeroController* h = _hero.get()) h->stopShottingFPS();
    if (!_levelEnd) PlayerHud::helperShow();
}

void CameraControllFPS::turnHorizontal(float amount) {
    // Needs setUpRig to have run, since that sets _operator and the limits. The update path
    // guarantees it, because lookHeld reports true until then.
    CameraLook::turnHorizontal(_operator->transform(), amount, _limitLEFT, _limitRIGHT);
}

void CameraControllFPS::turnVertical(float amount) {
    CameraLook::turnVertical(_operator->transform(), amount, _limitTOP, _limitDOWN);
}

// ---- firing ---------------------------------------------------------------------------

void CameraControllFPS::toShot() {
    // A repeated press while firing changes nothing, and a press during a reload is dropped;
    // endReload starts the fire again if a finger is down.
    if (operState != StateOperType::idle || _levelEnd || _isReload) return;
    operState = StateOperType::shot;
    if (HeroController* h = _hero.get()) h->fpsShotStart();
    PlayerHud::helperHide();
    firstShotCheck();
    if (!_setting || _setting->tommiGunFovNeed) tweenFov(_setting ? _setting->tommiGunFov : 15.0f);
}

void CameraControllFPS::firstShotCheck() {
    // The flag is a latch: the steps below run on the first successful toShot of this component
    // and not again.
    if (_isFirstPricel) return;
    if (GameControll* gc = _gc.get()) gc->AttamptEnemy();
    _isFirstPricel = true;
    PlayerHud::showShotWindows();
    if (eng::GameObject* windows = PlayerHud::shotWindows())
        if (eng::GameObject* count = eng::Content::child(*windows, "Bullets_cont_fps")) count->setActive(true);
    PlayerHud::lobbyHide();
    // A level may hold something back until the first shot.
    if (eng::Transform* parent = transform().parent())
        if (eng::GameObject* block = eng::Content::child(parent->gameObject(), "stopShot", eng::Content::optional))
            eng::destroy(block);
    if (GameControll* gc = _gc.get(); gc && gc->CarHero())
        if (HeroController* h = _hero.get()) h->carUpAndRemoveBox();
}

void CameraControllFPS::tweenFov(float to) {
    // A release can come within the 0.3 seconds of the previous tween. Without the kill, two
    // tweens would write the field of view at once.
    if (_fovSequence) _fovSequence->kill();
    _fovSequence.reset();
    eng::Camera* cam = _camMain.get();
    if (!cam) return;
    // The callbacks hold a reference that they test at each call, because the camera may be gone
    // while the tween still runs. The getter lets a new tween start from the current value, so an
    // interrupted zoom does not jump.
    eng::Ref<eng::Camera> ref = _camMain;
    auto tween = eng::Tweens::to([ref] { return ref ? ref->fieldOfView : 0.0f; },
                                 [ref](float v) {
                                     if (eng::Camera* c = ref.get()) c->fieldOfView = v;
                                 },
                                 to, kFovTime);
    tween->setEase(eng::Ease::OutSine).setLink(&gameObject());
    _fovSequence = tween;
}

float CameraControllFPS::spreadX() const { return _setting ? _setting->tommiGunSpereadX : 0.3f; }
float CameraControllFPS::spreadY() const { return _setting ? _setting->tommiGunSpereadY : 0.3f; }

void CameraControllFPS::shot() {
    // Neither operState nor _isReload is tested, so a call that arrives just after the release
    // still fires a round.
    if (_levelEnd || heroDead()) return;
    HeroController* h = _hero.get();
    // Counted before the empty test at the end, so the last round itself starts the reload.
    if (h) h->minusAmo();

    const eng::Vec3 f = transform().forward();
    // The setting is divided by 10: a spread of 0.3 shifts x and y by at most 0.03, under two
    // degrees on one axis for a view straight along z.
    const float sx = eng::Random::range(-spreadX() / 10.0f, spreadX() / 10.0f);
    const float sy = eng::Random::range(-spreadY() / 10.0f, spreadY() / 10.0f);
    // The factor 50 has no effect on the ray, whose direction is normalized; it sets the length of
    // the vector that the tracer's setVector receives.
    const eng::Vec3 d((f.x + sx) * 50.0f, (f.y + sy) * 50.0f, f.z * 50.0f);
    const eng::Vec3 from = transform().position();

    std::vector<eng::RaycastHit> hits = eng::Physics::raycastAll(from, eng::math::safeNormalize(d), kRayLength,
                                                                 ~(1 << kIgnoredLayer));
    // The loop relies on nearest first, both for the impact effect at index 0 and for stopping at
    // the first object that blocks the round.
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
    fireTracer(d);

    for (size_t i = 0; i < hits.size(); ++i) {
        const eng::RaycastHit& hit = hits[i];
        eng::GameObject* obj = hitObject(hit);
        if (!obj || StaticFunction::isSkippedShot(obj->transform())) continue;
        eng::GameObject* first = hitObject(hits[0]);
        // The nearest hit gets an impact effect, and so does the second when the nearest object is
        // named "collider". Skipped hits keep their index, so an object behind some other skipped
        // one gets no effect.
        if (h && (i == 0 || (i == 1 && first && first->name() == "collider"))) h->bulletExpl(hit.point, hit, false, 0);
        // A raw pointer could not show that dispatch destroyed the object, so a reference is taken
        // before the call and tested after it.
        eng::Ref<eng::GameObject> struck(obj);
        dispatch(hit);
        // A reaction that removed the object at once ends the walk too.
        if (!struck || StaticFunction::isBreakAfterShot(struck->transform())) break;
    }

    if (h && h->IsEmptyAmo()) magazineEmpty();
    SoundControll::play(kShotSound);
}

void CameraControllFPS::fireTracer(const eng::Vec3& d) {
    eng::GameObject* trail = (_firstTrail ? _buletTrail_1 : _buletTrail_2).get();
    // The two tracers alternate, so one can still be in flight when the next round leaves.
    _firstTrail = !_firstTrail;
    HeroController* h = _hero.get();
    if (!trail || !h) return;
    eng::Transform& t = trail->transform();
    t.setParent(&h->transform());
    // The tracer takes the direction with spread, parallel to the ray. The ray starts at the
    // camera, but the tracer starts at the muzzle.
    t.setRotation(eng::math::lookRotation(eng::math::safeNormalize(d)));
    if (eng::GameObject* muzzle = _startPos.get()) t.setPosition(muzzle->transform().position());
    // Flies free of the hero's hands once it leaves the muzzle.
    eng::Transform* parent = h->transform().parent();
    eng::Transform* grand = parent ? parent->parent() : nullptr;
    t.setParent(grand);
    if (auto* effect = trail->getComponent<BulletTrailEffectTommyGan>()) effect->setVector(d);
    else trail->setActive(true);
}

void CameraControllFPS::dispatch(const eng::RaycastHit& hit) {
    // The caller must have checked that the hit names an object. In the chain below the first
    // match wins, so a "Human" tag takes precedence over any name.
    eng::GameObject& obj = *hitObject(hit);
    const std::string& name = obj.name();
    const std::string& tag = obj.tag();
    const eng::Vec3 gun = transform().position();
    const int damage = _hero ? _hero->getDamage() : 0;

    // The barrel's tag is tested before the bottle's name, unlike the rifle's bullet.
    if (tag == "Human") {
        // damageCivil is tried when damageBandit returns false, so one hit is not applied as both.
        if (!HitReactions::damageBandit(obj, hit, gun, damage)) HitReactions::damageCivil(obj, hit, gun, damage);
    } else if (contains(name, "props")) {
        // The impulse points away from the gun and grows with distance: a prop 3 units away gets
        // 30, one at 8 units gets 80.
        if (eng::Rigidbody* rb = hit.rigidbody.get())
            rb->addForce((rb->position() - gun) * 10.0f, eng::ForceMode::Impulse);
    } else if (tag == "explosiv") {
        HitReactions::barrel(obj);
    } else if (contains(name, "bottle")) {
        HitReactions::bottle(obj);
    } else if (tag == "traps") {
        HitReactions::trap(obj);
    } else if (contains(name, "window")) {
        HitReactions::window(obj);
    } else if (tag == "car" && (name == "motor" || name == "leftWheel" || name == "rightWheel")) {
        HitReactions::carPart(obj);
    } else if (tag == "car" && !(_gc && _gc->CarHero()) && name == "forShotRB") {
        HitReactions::carShot(obj, false);
    } else if (contains(name, "city_bezier")) {
        HitReactions::cityCar(obj);
    }
}

void CameraControllFPS::magazineEmpty() {
    // Blocks toShot until endReload clears the flag.
    _isReload = true;
    if (!_setting || _setting->tommiGunFovNeed) tweenFov(kFovBack);
    if (HeroController* h = _hero.get()) h->reloadStartFPS();
    // Idle makes releaseCheck return early, so lifting the finger during the reload does not call
    // stopShottingFPS. It also ends the aim shake.
    operState = StateOperType::idle;
    if (!_levelEnd) PlayerHud::enableReloadBar();
    SoundControll::play(kMagIn);
    SoundControll::play(kMagOut, 1.0f, 0.7f);
}

void CameraControllFPS::endReload() {
    // Has to be cleared before toShot, which refuses to start while it is set.
    _isReload = false;
    if (_levelEnd) return;
    if (!fingerDown()) PlayerHud::helperShow();
    else toShot();
}

// ---- end of level -----------------------------------------------------------------------------------

void CameraControllFPS::levelWin() {
    // Blocks further rounds at once, while the player can still turn the view until the wait in
    // levelWinSequence is over.
    _levelEnd = true;
    PlayerHud::helperHide();
    PlayerHud::winUI();
    startSequence(levelWinSequence());
}

eng::Task CameraControllFPS::levelWinSequence() {
    co_await eng::WaitSeconds(_setting ? _setting->WaitToWin : GameSetting::defaultWaitToWin);
    // From here update returns before releaseCheck, so the return to idle and the hero's stop call
    // have to be made here.
    _stopDrag = true;
    operState = StateOperType::idle;
    if (HeroController* h = _hero.get()) h->stopShottingFPS();
}
