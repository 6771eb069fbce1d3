/*
 * Drives a level's screen by switching windows and writing labels found under its own object, with
 * GameControll supplying the state and receiving the button actions. Creation comes in two steps:
 * awake resolves most children and publishes the static instance, then start finds the hit markers
 * and balance labels and chooses the win window. End-of-level windows are opened by sequences that
 * wait first, whereas button handlers act at once, several of them through the controller's shared
 * pause flag. Scene objects are optional, so a lookup that comes back empty leaves that element
 * out and the rest keeps working.
 */
#include "game/ui/level/MainUI.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Content.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Debug.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/MaxAds.h"
#include "game/ads/OrvikSDKManager.h"
#include "game/core/GameControll.h"
#include "game/core/GameSetting.h"
#include "game/core/SessionHero.h"
#include "game/core/StaticFunction.h"
#include "game/ui/level/TweenBase.h"
#include "game/ui/level/UiLookup.h"

// Set in awake and cleared in onDestroy, so callers have to expect it to be empty outside a HUD's
// lifetime.
eng::Ref<MainUI> MainUI::mainUI;
std::string MainUI::privacyPolicyUrl = "https://www.orvik.cn/privacy-policy.html";

// The strings are the names under which fields and handlers are registered, so scene data that
// refers to them depends on the exact spelling, restarBtn and climeAds included.
ENG_COMPONENT(MainUI) {
    t.field("scope", &MainUI::scope);
    t.field("options", &MainUI::options);
    t.field("settingWindows", &MainUI::settingWindows);
    t.field("lastChance", &MainUI::lastChance);
    t.field("reloadLvlBtn", &MainUI::reloadLvlBtn);
    t.field("shotWindows", &MainUI::shotWindows);
    t.field("winWindows", &MainUI::winWindows);
    t.field("loseWindows", &MainUI::loseWindows);
    t.field("secondLifeWindows", &MainUI::secondLifeWindows);
    t.field("reloadBar", &MainUI::reloadBar);
    t.field("hitBarsGun", &MainUI::hitBarsGun);
    t.method("restarBtn", &MainUI::restarBtn);
    t.method("loseAndrestarBtn", &MainUI::loseAndrestarBtn);
    t.method("showRestartWindows", &MainUI::showRestartWindows);
    t.method("hideRestartWindows", &MainUI::hideRestartWindows);
    t.method("showSettingUI", &MainUI::showSettingUI);
    t.method("hideSettingUI", &MainUI::hideSettingUI);
    t.method("oppo", &MainUI::oppo);
    t.method("setMusic", &MainUI::setMusic);
    t.method("setVibro", &MainUI::setVibro);
    t.method("goToGDPR", &MainUI::goToGDPR);
    t.method("gdbrShow", &MainUI::gdbrShow);
    t.method("gdbrAccept", &MainUI::gdbrAccept);
    t.method("showRateWindows", &MainUI::showRateWindows);
    t.method("clickStarRate", &MainUI::clickStarRate);
    t.method("rateClick", &MainUI::rateClick);
    t.method("closeRate", &MainUI::closeRate);
    t.method("setCopStarUI", &MainUI::setCopStarUI);
    t.method("openWeaponWindows", &MainUI::openWeaponWindows);
    t.method("openNewLobbyWindows", &MainUI::openNewLobbyWindows);
    t.method("secondLifeBnt", &MainUI::secondLifeBnt);
    t.method("climeAds", &MainUI::climeAds);
    t.method("blockButtonFilledConteyner", &MainUI::blockButtonFilledConteyner);
}

namespace {

// Lets callers switch optional scene objects without testing them first, since an empty reference
// is ignored.
void setActive(const eng::Ref<eng::GameObject>& obj, bool on) {
    if (eng::GameObject* g = obj.get()) g->setActive(on);
}

// A null root gives null, so an unassigned window can be passed straight in.
eng::Text* textAt(eng::GameObject* root, const std::string& path) {
    return root ? eng::Content::childComponent<eng::Text>(*root, path, "Text") : nullptr;
}

// Windows fade in through the tween on their own object, when they carry one.
void beginFade(eng::GameObject* window) {
    if (!window) return;
    if (auto* tween = window->getComponent<TweenBase>()) tween->Begin();
}

OrvikSDKManager* sdk() { return OrvikSDKManager::Instance(); }

// Without a settings object the default delay applies, so the end windows are still held back.
float waitToWin() {
    GameSetting* s = GameSetting::gameSetting.get();
    return s ? s->WaitToWin : GameSetting::defaultWaitToWin;
}

}  // namespace

// Uses the controller cached in awake and falls back to the static one when that reference is
// empty, for instance when no controller was registered yet at that time.
GameControll* MainUI::gc() const { return _gc ? _gc.get() : GameControll::gameControll.get(); }

eng::GameObject* MainUI::child(const std::string& path) const { return eng::Content::child(gameObject(), path); }

// Without a controller the answer is false, which selects the scope layout throughout this class.
bool MainUI::gunLevel() const {
    GameControll* g = gc();
    return g && g->isTommyGanLevel;
}

// The markers are found in start, so before that every index gives null, just as an index outside
// 0 to 3 does.
eng::GameObject* MainUI::hitIndicator(int index) const {
    switch (index) {
        case 0: return _leftTop.get();
        case 1: return _rightTop.get();
        case 2: return _leftDown.get();
        case 3: return _rightDown.get();
        default: return nullptr;
    }
}

// ---- creation ----------------------------------------------------------------------

void MainUI::awake() {
    _gc = GameControll::gameControll.get();
    _ads = MaxAds::maxAds.get();
    _helper = child("HELPER");
    _cross = child("CROSS");
    _cross_pistol = child("CROSS_PISTOL");
    _cross_civil = child("CROSS_ciliv");
    _gdbr = child("PRIVACY_window");
    _rateWindows = child("RATE_US_window");
    lobbyWindows = child("LOBBY_window");

    if (eng::GameObject* bar = reloadBar.get()) _reloadAnim = eng::Content::component<eng::Animator>(*bar, "Animator");
    _bulletCountFps = textAt(shotWindows.get(), "Bullets_cont_fps");
    // setAmoUI shows scope ammunition as the width of this strip, which needs its RectTransform; a
    // strip with another kind of transform leaves _bulletCount null and the display is skipped.
    if (eng::GameObject* strip = scope ? eng::Content::child(*scope, "Bullets_cont/b1") : nullptr)
        _bulletCount = dynamic_cast<eng::RectTransform*>(&strip->transform());
    // Has to follow the lookup of the strip, because setAmoUI silently does nothing while
    // _bulletCount is empty.
    if (!gunLevel() && gc()) setAmoUI(gc()->BulletCount());

    // Published after the lookups above, so code that reaches the HUD through the static finds its
    // children resolved; the markers and balance labels still wait for start.
    mainUI = this;

    if (eng::GameObject* c = _cross_civil.get()) c->setActive(false);
    const bool gun = gunLevel();
    setActive(_cross, !gun);
    setActive(_cross_pistol, gun);
    if (eng::GameObject* civil = shotWindows ? eng::Content::child(*shotWindows, "Civil") : nullptr) civil->setActive(false);

    GameControll* g = gc();
    // Only the reference is swapped here. showLoseUI later opens whatever loseWindows holds and
    // needs no special case for the first level.
    if (g && StaticFunction::isFirstLevel(g->CurrContract(), g->CurrLevel()))
        if (eng::GameObject* first = child("LOSE_window_lvl1")) loseWindows = first;

    // Levels up to and including 4 hide both buttons; from level 5 on they stay as the scene set
    // them.
    if (lobbyWindows && g && g->CurrLevel() <= 4) {
        for (const char* name : {"Button_shop", "Button_weapon"})
            if (eng::GameObject* b = eng::Content::child(*lobbyWindows, name)) b->setActive(false);
    }
    if (lobbyWindows) {
        // Gun levels show the bonus bar in place of the stars, so the fill sequence is started
        // only where its bar remains in use.
        if (gun) {
            if (eng::GameObject* stars = eng::Content::child(*lobbyWindows, "Stars_bar")) stars->setActive(false);
            if (eng::GameObject* bonus = eng::Content::child(*lobbyWindows, "Bonus_bar")) bonus->setActive(true);
        } else {
            startSequence(starsBarSequence());
        }
    }
}

eng::Task MainUI::starsBarSequence() {
    eng::Ref<eng::Image> fill =
        lobbyWindows ? eng::Content::childComponent<eng::Image>(*lobbyWindows, "Stars_bar/Mask", "Image") : nullptr;
    if (!fill) co_return;
    // Ten stars fill the bar, so 4 stars give a target of 0.4; without a controller the target is
    // 0.
    const float target = (gc() ? float(gc()->CurrStarCops()) : 0.0f) / 10.0f;
    fill->fillAmount = 0;
    // The bar eases towards the wanted level for three seconds, then snaps.
    for (float budget = 3.0f; budget > 0; budget -= eng::Time::deltaTime()) {
        co_await eng::NextFrame();
        // The image can be destroyed while the sequence is suspended, so it is tested again after
        // each wait.
        if (!fill) co_return;
        // Each frame closes 1.5% of the remaining gap: towards 0.4 the fill goes 0, 0.006,
        // 0.01191. The step ignores the frame time, so at 60 frames a second about 180 steps leave
        // some 6.6% of the gap for the final assignment to close.
        fill->fillAmount = fill->fillAmount + (target - fill->fillAmount) * 0.015f;
    }
    fill->fillAmount = target;
}

void MainUI::start() {
    // Both sets name their markers 1 to 4 in the same order: left-top, right-top, left-down,
    // right-down. A gun level with no hitBarsGun assigned falls through to the scope's set.
    if (gunLevel() && hitBarsGun) {
        hitBarsGun->setActive(true);
        _leftTop = eng::Content::child(*hitBarsGun, "1");
        _rightTop = eng::Content::child(*hitBarsGun, "2");
        _leftDown = eng::Content::child(*hitBarsGun, "3");
        _rightDown = eng::Content::child(*hitBarsGun, "4");
    } else if (eng::GameObject* bars = scope ? eng::Content::child(*scope, "Hit_bars") : nullptr) {
        _leftTop = eng::Content::child(*bars, "1");
        _rightTop = eng::Content::child(*bars, "2");
        _leftDown = eng::Content::child(*bars, "3");
        _rightDown = eng::Content::child(*bars, "4");
    }
    chooseWinWindow();
    _moneyUI = textAt(&gameObject(), "MONEY_count/Money_count_Text");
    _tokenUI = textAt(&gameObject(), "TOKEN_count/Token_count_Text");
    if (_reloadAnim && gc()) _reloadAnim->setFloat("speed", gc()->ReloadSpeed());
    // Must come after the two label lookups, because setMoney skips a label that has not been
    // found.
    setMoney();
    enableKeyAndShow();

    _dev = child("devPanel");
    if (_dev) {
        // The frame counter belongs to developer builds (the switch and a debug build).
        if (!GameSetting::isDeveloperBuild()) {
            // With the panel gone _fps is never assigned, which makes update return on its first
            // test.
            eng::World::get().destroy(_dev.get());
            _dev.reset();
        } else {
            _fps = textAt(_dev.get(), "fps");
        }
    }
}

void MainUI::update() {
    if (!_fps) return;
    // Unscaled time keeps the reading true while game time is slowed or stopped. A zero delta is
    // rejected below before it is used as a divisor.
    const float dt = eng::Time::unscaledDeltaTime();
    if (dt <= 0) return;
    // The fraction is cut off, so a frame of 0.016 s, or 62.5 per second, reads as 62.
    const int fps = int(1.0f / dt);
    if (fps == _fpsShown && !_fps->text.empty()) return;
    _fpsShown = fps;
    _fps->text = "FPS: " + std::to_string(fps);
}

void MainUI::onDestroy() {
    // Clears the static only while it still refers to this object, so a HUD that registered later
    // is not unregistered by the old one's destruction.
    if (mainUI.get() == this) mainUI.reset();
}

// ---- shooting HUD --------------------------------------------------------------------

void MainUI::setAmoUI(int amo) {
    if (gunLevel()) {
        if (_bulletCountFps) _bulletCountFps->text = std::to_string(amo);
    } else if (_bulletCount) {
        // Each round adds 60 units of width: 5 rounds make the strip 300 wide, and 0 rounds
        // collapse it to nothing.
        _bulletCount->sizeDelta = {float(amo) * 60.0f, 85.0f};
    }
}

// In gun levels the crosshair disappears for the duration of the reload and returns in disableBar,
// so the two calls belong in pairs. Scope levels keep their crosshair state.
void MainUI::enableReloadBar() {
    setActive(reloadBar, true);
    if (_reloadAnim) _reloadAnim->play("reload");
    if (gunLevel()) setActive(_cross_pistol, false);
}

void MainUI::disableBar() {
    setActive(reloadBar, false);
    if (gunLevel()) setActive(_cross_pistol, true);
}

void MainUI::setProcelColor(bool on) { setActive(_cross_civil, on); }

void MainUI::setDamageHeroUI(eng::Transform* shooter) {
    if (!shooter || (gc() && gc()->HideUIDebug())) return;
    eng::Camera* cam = eng::Camera::main();
    if (!cam) return;
    const eng::Vec3 vp = cam->worldToViewportPoint(shooter->position());
    const bool left = vp.x <= 0.5f;
    const bool top = vp.y >= 0.5f;
    eng::GameObject* marker = top ? (left ? _leftTop.get() : _rightTop.get()) : (left ? _leftDown.get() : _rightDown.get());
    if (!marker) return;
    marker->setActive(true);
    beginFade(marker);
}

// The total comes first in the arguments but last in the label: all = 8 and kill = 3 read "3/8".
void MainUI::setEnemyKillTextUI(int all, int kill) {
    if (eng::Text* t = textAt(shotWindows.get(), "Enemy")) t->text = std::to_string(kill) + "/" + std::to_string(all);
}

// awake hides this counter, so the first call also makes it appear. The label may sit on the Civil
// object itself or on one of its children.
void MainUI::setCivilKillTextUI(int count) {
    eng::GameObject* civil = shotWindows ? eng::Content::child(*shotWindows, "Civil") : nullptr;
    if (!civil) return;
    civil->setActive(true);
    if (eng::Text* t = civil->getComponent<eng::Text>()) t->text = std::to_string(count);
    else if (eng::Text* inner = civil->getComponentInChildren<eng::Text>(true)) inner->text = std::to_string(count);
}

void MainUI::helperShow() {
    setActive(_helper, true);
    setActive(gunLevel() ? _cross_pistol : _cross, true);
}

void MainUI::helperHide() {
    setActive(_helper, false);
    setActive(_cross, false);
}

void MainUI::lobbyHide() {
    setActive(lobbyWindows, false);
    if (eng::GameObject* money = child("MONEY_count")) money->setActive(false);
    if (eng::GameObject* keys = child("KEYS")) keys->setActive(false);
    if (eng::GameObject* token = child("TOKEN_count")) token->setActive(false);
}

// The button is destroyed, not hidden, so later code cannot switch it back on in this scene.
// Removing it immediately also means that a repeated call finds nothing and does no harm.
void MainUI::blockRestart() {
    if (eng::GameObject* b = UiLookup::find(&gameObject(), "RELOAD_Button")) eng::World::get().destroyImmediate(b);
}

void MainUI::hideLastChance() { setActive(lastChance, false); }

// ---- end of level -------------------------------------------------------------------------

void MainUI::winUI() {
    setActive(reloadBar, false);
    setActive(options, false);
    startSequence(winSequence());
}

eng::Task MainUI::winSequence() {
    // The flying key lands on the key counter before the window covers it.
    while (gc() && gc()->keyIsFly) co_await eng::NextFrame();
    // This delay starts only after the key has landed, so the two waits add up.
    co_await eng::WaitSeconds(waitToWin());
    setActive(shotWindows, false);
    // winWindows is read here, after the waits, so a boss switch made while the sequence is
    // running still decides which window opens.
    setActive(winWindows, true);
}

void MainUI::chooseWinWindow() {
    // One HUD serves every kind of level: gun and drive levels pay through
    // the multiplier window; a boss level switches later (swichWinWindowsBoss).
    GameControll* g = gc();
    if (g && (g->isTommyGanLevel || g->CarHero()))
        if (eng::GameObject* fps = child("VICTORY_FPS_window")) winWindows = fps;
}

void MainUI::swichWinWindowsBoss() {
    // If the scene has no boss window, the earlier choice stays in force.
    if (eng::GameObject* boss = child("VICTORY_BOSS_window")) winWindows = boss;
}

// Shared start of the lose and second-life endings. After a second life resuractionEnd brings back
// the options, shotWindows and helper, but the restart button is gone for good because
// blockRestart destroys it.
void MainUI::hideForEnd() {
    setActive(lastChance, false);
    blockRestart();
    setActive(reloadBar, false);
    setActive(options, false);
    setActive(shotWindows, false);
    helperHide();
}

// Takes its own copy of the reference, so the window is fixed when the sequence starts, unlike in
// winSequence, which reads the member at the end.
eng::Task MainUI::showAfterWait(eng::Ref<eng::GameObject> window) {
    co_await eng::WaitSeconds(waitToWin());
    // The window may have been destroyed during the wait.
    if (!window) co_return;
    window->setActive(true);
    beginFade(window.get());
}

void MainUI::showLoseUI() {
    hideForEnd();
    startSequence(showAfterWait(loseWindows));
}

void MainUI::showSecondLife() {
    hideForEnd();
    startSequence(showAfterWait(secondLifeWindows));
}

// Closes the offer even when there is no controller. The HUD parts removed by hideForEnd stay
// hidden until resuractionEnd is called.
void MainUI::secondLifeBnt() {
    setActive(secondLifeWindows, false);
    GameControll* g = gc();
    if (!g) return;
    g->secondLifeEmpty();
    if (SessionHero* hero = g->heroHook()) hero->resuraction();
}

void MainUI::resuractionEnd() {
    setActive(options, true);
    setActive(shotWindows, true);
    helperShow();
}

// ---- keys and balances ---------------------------------------------------------------------

void MainUI::setKeyUI(int k) {
    // There are three key icons; other numbers are ignored, which enableKeyAndShow relies on when
    // it starts at 0.
    if (k < 1 || k > 3) return;
    eng::GameObject* key = child("KEYS/Key_" + std::to_string(k));
    if (auto* img = key ? eng::Content::component<eng::Image>(*key, "Image") : nullptr) img->color = eng::Color(1, 1, 1, 1);
}

void MainUI::setKeyUIScope(int keyCount) {
    // The count only acts as a gate: 1, 2 and 3 all show the same single Key object.
    if (keyCount < 1 || keyCount > 3) return;
    if (eng::GameObject* key = shotWindows ? eng::Content::child(*shotWindows, "Key") : nullptr) key->setActive(true);
}

void MainUI::enableKeyAndShow() {
    if (eng::GameObject* keys = child("KEYS")) keys->setActive(true);
    const int count = gc() ? gc()->keyCount : 0;
    // A count of 2 lights Key_1 and Key_2. The loop only lights icons and never dims one that is
    // already lit.
    for (int k = 0; k <= count; ++k) setKeyUI(k);
}

// Copies the controller's balances to the labels and changes neither balance, so it has to be
// called again after a payment.
void MainUI::setMoney() {
    GameControll* g = gc();
    if (!g) return;
    if (_moneyUI) _moneyUI->text = std::to_string(g->Money());
    if (_tokenUI) _tokenUI->text = std::to_string(g->Token());
}

// ---- buttons --------------------------------------------------------------------------------

void MainUI::restarBtn() {
    if (gc()) gc()->restart(false, true);
}

// Differs from restarBtn only in the first argument passed to restart.
void MainUI::loseAndrestarBtn() {
    if (gc()) gc()->restart(true, true);
}

// Changes only the pause flag; no window is switched here or in hideRestartWindows.
void MainUI::showRestartWindows() {
    if (gc()) gc()->pause = true;
}

void MainUI::hideRestartWindows() {
    if (gc()) gc()->pause = false;
}

void MainUI::showSettingUI() {
    setActive(settingWindows, true);
    if (gc()) gc()->pause = true;
    if (OrvikSDKManager* s = sdk()) {
        s->showFeedAd("设置-原生插屏", 1, "game_awaken");
        s->GameEvent("app_reqpermission_show");
    }
}

void MainUI::hideSettingUI() {
    setActive(settingWindows, false);
    if (gc()) gc()->pause = false;
    if (OrvikSDKManager* s = sdk()) s->closeFeedAd("设置-关闭原生", [] {});
}

// An unassigned settings window counts as closed.
bool MainUI::getSettingEnable() const { return settingWindows && settingWindows->activeSelf(); }

void MainUI::oppo() {
    if (OrvikSDKManager* s = sdk()) s->GotoOppoMsater();
}

void MainUI::setMusic() {
    GameControll* g = gc();
    if (!g) return;
    // The flag is flipped and saved first, so the test below already sees the new state.
    g->setMusicEnable(!g->MusicEnable());
    g->saveGame();
    if (!g->MusicEnable()) {
        eng::AudioListener::setVolume(0);
    } else {
        // The volume is raised before playMusic, so the track does not start muted.
        eng::AudioListener::setVolume(1);
        g->playMusic();
    }
}

void MainUI::setVibro() {
    GameControll* g = gc();
    if (!g) return;
    g->setVibroEnable(!g->VibroEnable());
    g->saveGame();
}

void MainUI::goToGDPR() { eng::Platform::openUrl(privacyPolicyUrl); }

void MainUI::gdbrShow() {
    setActive(_gdbr, true);
    if (gc()) gc()->pause = true;
}

void MainUI::gdbrAccept() {
    if (gc()) gc()->setGDBR();
    setActive(_gdbr, false);
    if (gc()) gc()->pause = false;
}

// The rating takes the place of the win window and holds the pause until rateClick or closeRate
// releases it.
void MainUI::showRateWindows() {
    setActive(winWindows, false);
    setActive(_rateWindows, true);
    if (gc()) {
        gc()->rateIsShowed();
        gc()->pause = true;
    }
}

void MainUI::clickStarRate(int star) {
    // Sets all five stars on every click, so a lower choice also takes effect: 3 lights stars 1 to
    // 3 and turns off 4 and 5. The star objects are the only record of the choice.
    for (int i = 1; i <= 5; ++i)
        if (eng::GameObject* s = _rateWindows ? eng::Content::child(*_rateWindows, "Fail_frame/Stars/star_back_" + std::to_string(i)) : nullptr)
            s->setActive(star >= i);
}

void MainUI::rateClick() {
    int count = 0;
    // Reads the choice back by counting the stars that clickStarRate left active, so three lit
    // stars are passed on as rate(3).
    for (int i = 1; i <= 5; ++i)
        if (eng::GameObject* s = _rateWindows ? eng::Content::child(*_rateWindows, "Fail_frame/Stars/star_back_" + std::to_string(i)) : nullptr)
            if (s->activeSelf()) ++count;
    if (gc()) gc()->rate(count);
    setActive(_rateWindows, false);
    if (gc()) gc()->pause = false;
}

void MainUI::closeRate() {
    if (gc()) gc()->rateClose();
    setActive(_rateWindows, false);
    if (gc()) gc()->pause = false;
}

void MainUI::setCopStarUI(int val) {
    if (gc()) gc()->setCopStar(val);
}

void MainUI::openInventory(const std::string& prefab, const std::string& label, const std::string& event,
                           const std::string& gameEvent) {
    // A window that is not in the content must not leave the level paused
    // behind a hidden HUD: it is reported and the lobby stays.
    eng::GameObject* screen = eng::Content::prefab(&gameObject(), prefab);
    if (!screen) {
        if (!eng::Content::strict()) eng::Debug::logError("MainUI: no window '" + prefab + "'");
        return;
    }
    if (gc()) gc()->pause = true;
    eng::instantiate(*screen);
    // The HUD is only deactivated, so it remains reachable through mainUI and can be switched on
    // again.
    gameObject().setActive(false);
    if (OrvikSDKManager* s = sdk()) {
        s->showFeedAd(label, 2, event);
        s->CloseBanner();
        s->GameEvent(gameEvent);
    }
}

void MainUI::openWeaponWindows() {
    openInventory("prefab/Plasements/Weapon_inwentory", "打开武器界面-原生插屏", "rotary_mfzs", "sdk_b_ch1");
}

void MainUI::openNewLobbyWindows() {
    openInventory("prefab/Plasements/Chars_inwentory", "打开人物界面-原生插屏", "skin_mfzs", "ad_monitor_click_warn_one");
}
