#pragma once
// The screen layer of a level scene: the in-level lobby until the first tap,
// then the shooting HUD (ammunition, kills, civilians, keys, money, reload
// bar, hit indicators), and the settings, privacy, rating, win, lose and
// second-life windows. Every other part of the game changes the level's
// screen through the static mainUI.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/core/SessionHud.h"

namespace eng {
class Animator;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace eng
class GameControll;

class MainUI : public eng::Component, public SessionHud {
public:
    static eng::Ref<MainUI> mainUI;
    // The privacy-policy page the settings window opens.
    static std::string privacyPolicyUrl;

    // ---- set in the scene ------------------------------------------------------
    eng::Ref<eng::GameObject> scope;
    eng::Ref<eng::GameObject> options;
    eng::Ref<eng::GameObject> settingWindows;
    eng::Ref<eng::GameObject> lastChance;
    eng::Ref<eng::GameObject> reloadLvlBtn;
    eng::Ref<eng::GameObject> shotWindows;
    eng::Ref<eng::GameObject> winWindows;
    eng::Ref<eng::GameObject> loseWindows;
    eng::Ref<eng::GameObject> secondLifeWindows;
    eng::Ref<eng::GameObject> reloadBar;
    eng::Ref<eng::GameObject> hitBarsGun;

    // ---- found on creation -----------------------------------------------------
    eng::Ref<eng::GameObject> lobbyWindows;
    eng::GameObject* helper() const { return _helper.get(); }
    eng::GameObject* cross() const { return _cross.get(); }
    eng::GameObject* crossPistol() const { return _cross_pistol.get(); }
    eng::GameObject* crossCivil() const { return _cross_civil.get(); }
    eng::GameObject* privacyWindow() const { return _gdbr.get(); }
    eng::GameObject* rateWindow() const { return _rateWindows.get(); }
    eng::GameObject* hitIndicator(int index) const;  // 0 left-top, 1 right-top, 2 left-down, 3 right-down
    eng::Text* moneyText() const { return _moneyUI.get(); }
    eng::Text* tokenText() const { return _tokenUI.get(); }
    eng::Text* fpsText() const { return _fps.get(); }

    // ---- called by the cameras, the hero and the controller -------------------
    void setAmoUI(int amo);
    void enableReloadBar();
    void disableBar();
    void setProcelColor(bool on);
    void setDamageHeroUI(eng::Transform* shooter);
    void setEnemyKillTextUI(int all, int kill) override;
    void setCivilKillTextUI(int count) override;
    void helperShow();
    void helperHide();
    void lobbyHide();
    void blockRestart() override;
    void hideLastChance() override;
    void winUI();
    void swichWinWindowsBoss() override;
    // The win window for this kind of level: the multiplier window in gun and
    // drive levels, else the one set in the scene.
    void chooseWinWindow();
    void showLoseUI() override;
    void showSecondLife();
    void secondLifeBnt();
    void resuractionEnd();
    void setKeyUI(int k);
    void setKeyUIScope(int keyCount) override;
    void enableKeyAndShow();
    void setMoney();

    // ---- button handlers ----------------------------------------------------------
    void restarBtn();
    void loseAndrestarBtn();
    void showRestartWindows();
    void hideRestartWindows();
    void showSettingUI();
    void hideSettingUI();
    void oppo();
    void setMusic();
    void setVibro();
    void goToGDPR();
    void gdbrShow() override;
    void gdbrAccept();
    void showRateWindows();
    void clickStarRate(int star);
    void rateClick();
    void closeRate();
    void setCopStarUI(int val);
    void openWeaponWindows();
    void openNewLobbyWindows();
    bool getSettingEnable() const;
    void climeAds() {}
    void blockButtonFilledConteyner(bool) {}

    // The window the win sequence opens (the boss window after swichWinWindowsBoss).
    eng::GameObject* currentWinWindow() const { return winWindows.get(); }
    eng::GameObject* currentLoseWindow() const { return loseWindows.get(); }
    bool gunLevel() const;

    // ---- lifecycle -----------------------------------------------------------------
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    GameControll* gc() const;
    eng::GameObject* child(const std::string& path) const;
    eng::Task starsBarSequence();
    eng::Task winSequence();
    eng::Task showAfterWait(eng::Ref<eng::GameObject> window);
    void hideForEnd();
    void openInventory(const std::string& prefab, const std::string& label, const std::string& event,
                       const std::string& gameEvent);

    eng::Ref<eng::GameObject> _helper;
    eng::Ref<eng::GameObject> _cross;
    eng::Ref<eng::GameObject> _cross_pistol;
    eng::Ref<eng::GameObject> _cross_civil;
    eng::Ref<eng::GameObject> _gdbr;
    eng::Ref<eng::GameObject> _rateWindows;
    eng::Ref<GameControll> _gc;
    eng::Ref<eng::GameObject> _leftTop, _rightTop, _leftDown, _rightDown;
    eng::Ref<eng::Text> _bulletCountFps;
    eng::Ref<eng::RectTransform> _bulletCount;
    eng::Ref<eng::Text> _moneyUI, _tokenUI;
    eng::Ref<eng::Animator> _reloadAnim;
    eng::Ref<eng::GameObject> _dev;
    eng::Ref<eng::Text> _fps;
    int _fpsShown = -1;  // the label is rewritten only when the number changes
    eng::Ref<eng::Component> _ads;
};
