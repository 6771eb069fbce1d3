/*
 * Plays the game unattended through one simulated finger. A single endless sequence, play(), looks
 * each pass for the most urgent thing to do: a menu or window button, a fight with the automatic
 * gun, or a rifle shot that is first aimed roughly from cover and then finely in the scope. Aiming
 * is a feedback loop: every frame the remaining turn is measured again and converted into a finger
 * drag. The finger's position and pressed state are shared by all the steps, so each step lifts it
 * before the next one begins.
 */
#include "game/dev/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Input.h"
#include "engine/core/Reflection.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/actors/BanditBase.h"
#include "game/core/GameControll.h"
#include "game/dev/BotAim.h"
#include "game/dev/BotBarrels.h"
#include "game/dev/BotGunner.h"
#include "game/dev/BotRifleAim.h"
#include "game/dev/BotTargets.h"
#include "game/player/CameraControll.h"
#include "game/player/CameraControllFPS.h"
#include "game/props/Barrel_explosiv.h"
#include "game/ui/level/ButtonToShotUI.h"
#include "game/ui/level/MainUI.h"

ENG_COMPONENT(AutoplayBot) {}

namespace {

using State = CameraControll::StateOperType;

// From cover a rough aim is enough: the scope takes the rest.
constexpr float kCoverTolerance = 1.5f;
// A thumb does not cross the screen in one frame.
constexpr float kMaxTravelPerFrame = 160.0f;
// Give up on a target the rifle cannot reach (outside the look limits).
constexpr float kCoverAimSeconds = 3.0f;
// Both aiming limits run on unscaled time, while the skip period below is counted in game time.
constexpr float kScopeAimSeconds = 5.0f;
constexpr float kSkipSeconds = 4.0f;
// Gun levels: beyond this many degrees the bot turns before it pulls the trigger.
constexpr float kGunRoughAim = 6.0f;
// Frames a press may take to reach the shoot button.
constexpr int kPressFrames = 5;

// Windows in the order a player would deal with them, and the button each is left by.
struct EndScreenButton {
    const char* window;
    const char* button;
    bool once = false;  // it starts the window's animation and stays on screen
};
// The first entry with both window and button active wins, so order matters. OPEN_Button stands
// before NEXT_Button of the same window: it is tapped once, then passed over, which lets the
// search reach NEXT_Button.
constexpr EndScreenButton kButtons[] = {
    {"PRIVACY_window", "ACCEPT_Button"},
    {"RATE_US_window", "Fail_frame/CLOSE_Button"},
    {"SECOND_LIFE_window", "REVIVE_Button"},
    {"VICTORY_window", "CLAIM_Button"},
    {"VICTORY_FPS_window", "CLAIM_NO_AD_Button"},
    {"VICTORY_BOSS_window", "OPEN_Button", true},
    {"VICTORY_BOSS_window", "NEXT_Button"},
    {"LOSE_window_lvl1", "REPLAY_Button"},
    {"LOSE_window", "Fail_frame/LOOSE_Button"},
};

// The first-start notices of the boot scene ("UserInfo"), agreed to in order.
constexpr const char* kStartButtons[] = {
    "Shiming/Panel/Shiming_OK",
    "UserPanel/Panel/AGREE_Button",
    "Permissions/Panel/PERMISSION_OK",
};

// The rifle component sits on the main camera's object, so its own transform is the eye.
eng::Transform* cameraOf(const CameraControll& rifle) { return &rifle.transform(); }

bool living(const eng::Ref<eng::GameObject>& target) { return target && bot::BotTargets::alive(*target); }

// A raycast can hit a label or icon inside a button, so the parents are searched too. Null is no
// button.
bool isButton(eng::GameObject* go) {
    for (eng::Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
        if (t->gameObject().getComponent<eng::Selectable>() || t->gameObject().getComponent<ButtonToShotUI>())
            return true;
    return false;
}

}  // namespace

void AutoplayBot::start() {
    eng::Debug::log("autoplay: bot started");
    startSequence(play());
}

// Runs apart from play(), so the sight goes on observing while that sequence waits inside a tap or
// an aim.
void AutoplayBot::update() { sight_.observe(eng::Time::time()); }

// Every path through the loop has to wait at least once, otherwise it would spin within one frame
// and hang the game.
eng::Task AutoplayBot::play() {
    for (;;) {
        if (eng::GameObject* button = meta_.next()) {
            co_await tap(eng::Ref<eng::GameObject>(button));
            co_await eng::WaitRealSeconds(1.0f);
            continue;
        }
        bool once = false;
        if (eng::GameObject* button = buttonToTap(&once)) {
            // Remembered so that buttonToTap() passes over this button from the next pass on.
            if (once) tappedOnce_.emplace_back(button);
            co_await tap(eng::Ref<eng::GameObject>(button));
            // Windows count up and fade before they take the next tap.
            co_await eng::WaitRealSeconds(1.0f);
            continue;
        }
        if (CameraControllFPS* gun = bot::BotGunner::readyGun()) {
            co_await gunFight(eng::Ref<CameraControllFPS>(gun));
            continue;
        }
        CameraControll* rifle = readyRifle();
        if (!rifle) {
            co_await eng::NextFrame();
            continue;
        }
        eng::Transform* eye = cameraOf(*rifle);
        float now = eng::Time::time();
        // A barrel that takes several bandits at once comes first.
        bot::BotBarrels::Choice blast = barrels_.pick(eye->position(), now);
        // With a barrel chosen, aimPoint() gives the barrel, while the target is one of its
        // victims and serves to tell whether the shot is still worth taking. An empty choice
        // clears the barrel of the last pass.
        barrel_ = blast.barrel;
        eng::GameObject* target = blast.victim ? &blast.victim->gameObject() : sight_.pick(eye->position(), eye->forward(), now);
        if (!target) {
            co_await eng::NextFrame();
            continue;
        }
        // Held as references because either object may be destroyed during the waits below.
        eng::Ref<CameraControll> rifleRef(rifle);
        eng::Ref<eng::GameObject> targetRef(target);
        co_await aimFromCover(rifleRef, targetRef);
        if (!rifleRef || !living(targetRef)) continue;
        co_await aimInScopeAndFire(rifleRef, targetRef);
        barrel_.reset();
        // Back in cover (or reloading) before the next target.
        auto settled = eng::WaitUntil([rifleRef] {
            // A destroyed rifle or a finished level also ends the wait, since idle might then
            // never come.
            return !rifleRef || rifleRef->operState == State::idle || rifleRef->LevelEnd();
        });
        co_await settled;
    }
}

// Press and release fall in different frames, so the input sees a touch that begins and then ends.
// A button that is gone or has no rectangle is not tapped or counted.
eng::Task AutoplayBot::tap(eng::Ref<eng::GameObject> button) {
    auto* rect = button ? button->getComponent<eng::RectTransform>() : nullptr;
    if (!rect) co_return;
    eng::Debug::log("autoplay: tap " + button->name());
    press(rect->screenRect().center());
    co_await eng::NextFrame();
    lift();
    co_await eng::NextFrame();
    ++taps_;
}

// Drags from a spot free of buttons until the target is roughly centred. It stops early when the
// target dies or the rifle leaves idle, and it returns with the finger up in every case.
eng::Task AutoplayBot::aimFromCover(eng::Ref<CameraControll> rifle, eng::Ref<eng::GameObject> target) {
    float giveUp = eng::Time::unscaledTime() + kCoverAimSeconds;
    press(openSpot());
    co_await eng::NextFrame();
    while (rifle && living(target) && rifle->operState == State::idle) {
        float error = 0;
        eng::Vec2 travel = correction(*rifle, *target, error);
        // Both must hold: the angle is small and less than 2 pixels of drag remain.
        if (error < kCoverTolerance && glm::length(travel) < 2.0f) break;
        if (eng::Time::unscaledTime() > giveUp) {
            sight_.skip(*target, eng::Time::time() + kSkipSeconds);
            // The barrel is skipped along with its victim; otherwise the next pick could choose
            // the same barrel again.
            if (Barrel_explosiv* b = barrel_.get()) barrels_.skip(*b, eng::Time::time() + kSkipSeconds);
            break;
        }
        eng::Vec2 next = finger_ + travel;
        // A margin of 10 pixels: on a screen 1920 wide, x has to stay between 10 and 1910.
        bool offScreen = next.x < 10 || next.y < 10 || next.x > eng::Screen::width() - 10 ||
                         next.y > eng::Screen::height() - 10;
        if (offScreen) {
            // Take the thumb off and put it down again, as a player does.
            lift();
            co_await eng::NextFrame();
            press(openSpot());
        } else {
            moveBy(travel);
        }
        co_await eng::NextFrame();
    }
    // The same finger presses the shoot button next, so the release gets a frame of its own first.
    lift();
    co_await eng::NextFrame();
}

// Holding the shoot button keeps the rifle in the scope, dragging from there steers it, and
// letting go fires.
eng::Task AutoplayBot::aimInScopeAndFire(eng::Ref<CameraControll> rifle, eng::Ref<eng::GameObject> target) {
    MainUI* hud = MainUI::mainUI.get();
    eng::GameObject* shootButton = hud ? hud->gameObject().findChild("SHOT_Button") : nullptr;
    auto* rect = shootButton ? shootButton->getComponent<eng::RectTransform>() : nullptr;
    // Checked again because frames have passed since readyRifle() approved the rifle.
    if (!rect || !rifle || rifle->operState != State::idle) co_return;
    press(rect->screenRect().center());
    // The press reaches the button with the next frame's input.
    for (int i = 0; i < kPressFrames && rifle && rifle->operState == State::idle; ++i) co_await eng::NextFrame();
    // One limit for the whole stay in the scope; changing to another target below does not restart
    // it.
    float giveUp = eng::Time::unscaledTime() + kScopeAimSeconds;
    while (rifle && fingerDown_) {
        State s = rifle->operState;
        if (s == State::runningToCover || s == State::idle || rifle->LevelEnd()) break;  // refused or cancelled
        // From here the shot is judged by the line of fire to a bandit again, no longer by whether
        // it meets the barrel.
        if (barrel_ && barrel_->_start) barrel_.reset();  // gone off already
        if (!living(target)) {
            barrel_.reset();
            // Someone else's bullet, or a fall: take the next target in sight.
            eng::Transform* eye = cameraOf(*rifle);
            eng::GameObject* next = sight_.pick(eye->position(), eye->forward(), eng::Time::time());
            if (!next) break;
            target = eng::Ref<eng::GameObject>(next);
        }
        float error = 0;
        eng::Vec2 travel = correction(*rifle, *target, error);
        eng::Transform* eye = cameraOf(*rifle);
        float distance = glm::length(aimPoint(*rifle, *target) - eye->position());
        // In the scope: half the width of a chest at the target's distance.
        float tolerance = bot::BotRifleAim::scopeTolerance(distance);
        // Follows where the rifle points now, not the direction to the target. It is computed for
        // a barrel too, because the timeout test below needs to know about civilians.
        bot::LineOfFire line = sight_.lineOfFire(eye->position(), eye->forward(), 150.0f, nullptr);
        bool clear = barrel_ ? bot::BotBarrels::lineMeets(eye->position(), eye->forward(), *barrel_)
                             : line == bot::LineOfFire::clear;
        // The aiming state is required, so nothing is fired while the rifle is still on its way
        // into the scope.
        bool onTarget = s == State::aiming && error < tolerance && clear;
        // Out of time: any shot that cannot hurt a civilian lets the rifle go back to cover.
        bool timedOut = s == State::aiming && eng::Time::unscaledTime() > giveUp && line != bot::LineOfFire::civilian;
        // After 5 seconds a line blocked by a wall is fired anyway, but one that meets a civilian
        // keeps the loop aiming until it has moved off.
        if (onTarget || timedOut) {
            if (timedOut) sight_.skip(*target, eng::Time::time() + kSkipSeconds);
            const std::string aimedAt = barrel_ ? "barrel " + barrel_->gameObject().name() : target->name();
            eng::Debug::log("autoplay: fire at " + aimedAt + (timedOut ? " (no clear aim)" : "") +
                            " " + std::to_string(int(distance)) + " m");
            lift();
            ++shots_;
            co_await eng::NextFrame();
            break;
        }
        moveBy(travel);
        co_await eng::NextFrame();
    }
    // Reached with the finger still down when the loop was left without a shot.
    if (fingerDown_) lift();
}

// Hold the trigger and drag onto the nearest bandit; let go when the
// magazine runs dry (or the thumb reaches the edge) and press again after.
eng::Task AutoplayBot::gunFight(eng::Ref<CameraControllFPS> gun) {
    MainUI* hud = MainUI::mainUI.get();
    eng::GameObject* shootButton = hud ? hud->gameObject().findChild("SHOT_Button") : nullptr;
    auto* rect = shootButton ? shootButton->getComponent<eng::RectTransform>() : nullptr;
    // The frame's wait matters: play() comes straight back here while the gun is ready.
    if (!rect || !gun || !bot::BotGunner::nearest(gun->transform().position())) {
        co_await eng::NextFrame();
        co_return;
    }
    // Far off: turn with a free thumb first, the trigger thumb has little room by the button.
    float error = 0;
    auto offScreen = [](eng::Vec2 p) {
        return p.x < 10 || p.y < 10 || p.x > eng::Screen::width() - 10 || p.y > eng::Screen::height() - 10;
    };
    // The first travel() call is made only for the error it fills in; its drag is dropped by the
    // comma.
    if (BanditBase* first = bot::BotGunner::nearest(gun->transform().position());
        first && (bot::BotGunner::travel(*gun, bot::BotSight::aimPoint(*first), error), error > kGunRoughAim)) {
        float giveUp = eng::Time::unscaledTime() + kCoverAimSeconds;
        press(openSpot());
        co_await eng::NextFrame();
        while (gun && !gun->LevelEnd() && eng::Time::unscaledTime() < giveUp) {
            BanditBase* target = bot::BotGunner::nearest(gun->transform().position());
            if (!target) break;
            eng::Vec2 travel = bot::BotGunner::travel(*gun, bot::BotSight::aimPoint(*target), error);
            // The turn starts above 6 degrees but ends only below 3, so the trigger phase begins
            // well inside its limit.
            if (error < kGunRoughAim * 0.5f) break;
            if (offScreen(finger_ + travel)) {
                lift();
                co_await eng::NextFrame();
                press(openSpot());
            } else {
                moveBy(travel);
            }
            co_await eng::NextFrame();
        }
        lift();
        co_await eng::NextFrame();
        // The turn may have taken seconds, so readiness is asked again before the trigger is
        // pressed.
        if (!gun || !bot::BotGunner::readyGun()) co_return;
    }
    press(rect->screenRect().center());
    // Counts pulls of the trigger here, not bullets.
    ++shots_;
    co_await eng::NextFrame();
    while (gun && fingerDown_ && !gun->LevelEnd() && !gun->isReload()) {
        BanditBase* target = bot::BotGunner::nearest(gun->transform().position());
        if (!target) break;
        eng::Vec2 travel = bot::BotGunner::travel(*gun, bot::BotSight::aimPoint(*target), error);
        // Tested before moving, so the finger never leaves the margin. If the nearest bandit is
        // suddenly 20 degrees away, that exceeds 12: the trigger is let go and the next call turns
        // with a free thumb first.
        if (offScreen(finger_ + travel) || error > 2 * kGunRoughAim) break;
        moveBy(travel);
        co_await eng::NextFrame();
    }
    lift();
    co_await eng::NextFrame();
    // Without a reload the condition already holds. A lost gun or the level's end also finishes
    // the wait.
    auto reloaded = eng::WaitUntil([gun] { return !gun || !gun->isReload() || gun->LevelEnd(); });
    co_await reloaded;
}

// Without a HUD the boot scene's notices are searched, otherwise the windows in table order. The
// flag is written only when a window button is returned, so the caller sets it to false
// beforehand; it may be null.
eng::GameObject* AutoplayBot::buttonToTap(bool* once) const {
    MainUI* hud = MainUI::mainUI.get();
    if (!hud) {
        eng::GameObject* start = eng::GameObject::find("UserInfo");
        if (!start) return nullptr;
        for (const char* path : kStartButtons)
            if (eng::GameObject* button = start->findChild(path); button && button->activeInHierarchy()) return button;
        return nullptr;
    }
    for (const EndScreenButton& b : kButtons) {
        eng::GameObject* window = hud->gameObject().findChild(b.window);
        if (!window || !window->activeInHierarchy()) continue;
        eng::GameObject* button = window->findChild(b.button);
        if (!button || !button->activeInHierarchy()) continue;
        // Compared by object, not by name, so the same button in a newly loaded window can be
        // tapped again.
        if (b.once && std::any_of(tappedOnce_.begin(), tappedOnce_.end(), [button](const auto& t) { return t.get() == button; }))
            continue;
        if (once) *once = b.once;
        return button;
    }
    return nullptr;
}

// Gives the rifle only when a new shot can start: in cover, not paused, not reloading and with the
// level still running. Null makes play() wait a frame and ask again.
CameraControll* AutoplayBot::readyRifle() const {
    GameControll* gc = GameControll::gameControll.get();
    eng::Camera* cam = eng::Camera::main();
    CameraControll* rifle = cam ? cam->gameObject().getComponent<CameraControll>() : nullptr;
    if (!gc || !rifle || gc->pause || !rifle->enabled()) return nullptr;
    if (rifle->LevelEnd() || rifle->stopDrag() || rifle->isReload()) return nullptr;
    if (rifle->operState != State::idle || !rifle->immOperator()) return nullptr;
    return rifle;
}

// A barrel that has not gone off takes precedence over the target passed in. A bandit is aimed at
// through leadPoint(), which gets the sight's observations.
eng::Vec3 AutoplayBot::aimPoint(const CameraControll& rifle, const eng::GameObject& target) const {
    if (Barrel_explosiv* b = barrel_.get(); b && !b->_start) return bot::BotBarrels::aimPoint(*b);
    return bot::BotRifleAim::leadPoint(sight_, target, cameraOf(rifle)->position());
}

eng::Vec2 AutoplayBot::correction(const CameraControll& rifle, const eng::GameObject& target, float& cameraError) const {
    bot::LookAngles turn = bot::BotRifleAim::turn(rifle, aimPoint(rifle, target), cameraError);
    // The error has already been passed to turn() at this point, so callers get it even when no
    // drag is possible.
    if (!rifle.immOperator() || !rifle.operatorObject()) return {0, 0};
    float sensitivity = bot::BotRifleAim::sensitivity(rifle);
    eng::Vec2 travel = bot::fingerTravel(turn, sensitivity, eng::Time::deltaTime(), eng::Screen::width());
    float len = glm::length(travel);
    // Scales both axes alike to keep the direction: (300, 400) is 500 long and becomes (96, 128),
    // which is 160.
    if (len > kMaxTravelPerFrame) travel *= kMaxTravelPerFrame / len;
    return travel;
}

void AutoplayBot::press(eng::Vec2 at) {
    // There is one finger id, so a touch still down is ended before a new one begins.
    if (fingerDown_) lift();
    finger_ = at;
    fingerDown_ = true;
    eng::Input::pressTouch(kFinger, at);
}

void AutoplayBot::moveBy(eng::Vec2 travel) {
    // Tiny moves are dropped without changing finger_, which therefore stays the position last
    // sent to the input.
    if (!fingerDown_ || glm::length(travel) < 1e-3f) return;
    finger_ += travel;
    eng::Input::moveTouch(kFinger, finger_);
}

void AutoplayBot::lift() {
    // Lifting twice does nothing, so callers may lift on every way out.
    if (!fingerDown_) return;
    fingerDown_ = false;
    eng::Input::releaseTouch(kFinger);
}

// Tries the centre, then left, right and the two vertical offsets; at 1920 by 1080 that starts
// with (960, 540), (672, 540) and (1248, 540). The minimum of 1 covers a screen that reports no
// size.
eng::Vec2 AutoplayBot::openSpot() const {
    float w = float(std::max(1, eng::Screen::width())), h = float(std::max(1, eng::Screen::height()));
    const eng::Vec2 candidates[] = {{0.5f, 0.5f}, {0.35f, 0.5f}, {0.65f, 0.5f}, {0.5f, 0.65f}, {0.5f, 0.35f}};
    for (eng::Vec2 c : candidates) {
        eng::Vec2 p{c.x * w, c.y * h};
        eng::Graphic* g = eng::EventSystem::raycast(p);
        // Graphics that are not part of a button do not rule a spot out.
        if (!g || !isButton(&g->gameObject())) return p;
    }
    // With every candidate on a button, the centre is used regardless.
    return {0.5f * w, 0.5f * h};
}
