#pragma once
// The sniper rifle on the level's main camera: drag to look, press the shoot
// button to zoom into the scope, lift the finger to fire, recoil, then stay
// in the scope or go back to cover; reloads once back in cover and freezes
// the view after a win. Its enums describe the current shot for the game.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/core/SessionCamera.h"
#include "game/player/CameraRig.h"

namespace eng {
class Animator;
class Camera;
class Tween;
}  // namespace eng
class GameControll;
class GameSetting;
class GameSettingWeapon;
class HeroController;
class ShellGenerator;

class CameraControll : public CameraRig, public SessionCamera {
public:
    enum class StateOperType : int32_t { idle = 0, aiming = 1, runningToAim = 2, runningToCover = 3, impact = 4 };
    enum class WeaponeType : int32_t { singleShoot = 0, doubleShoot = 1, shotGun = 2 };
    enum class PerkType : int32_t { none = 0, electro = SessionCamera::electroPerk, freez = 2, explosiv = 3 };

    StateOperType operState = StateOperType::idle;
    WeaponeType weaponeType = WeaponeType::singleShoot;
    eng::Vec2 firstPoint{0};

    PerkType PerkType1() const { return _perkType; }
    void setPerkType1(PerkType v) { _perkType = v; }
    bool LevelEnd() const { return _levelEnd; }
    void setLevelEnd(bool v) { _levelEnd = v; }
    bool isReload() const { return _isReload; }
    float fovIn() const { return _fovIn; }
    eng::GameObject* immOperator() const { return _immOperator.get(); }

    // ---- operations ----------------------------------------------------------
    void gunGoToShot();
    void gunGoToPlace() override;
    void levelWin() override;
    void endReload();
    void checkedReload();
    void setWeaponType(WeaponeType val) { weaponeType = val; }
    void setPerkType(PerkType val) { _perkType = val; }
    void isButtonCancelEnter() { _isGuiButton = true; }
    // A finger lifted over the control also leaves it; that lift still counts
    // as over the control, until the next touch begins.
    void isButtonCancelExit();
    void heroChench() override;
    void shot();

    // ---- SessionCamera ---------------------------------------------------------
    bool isFirstPersonCamera() const override { return false; }
    bool isLevelEnd() const override { return _levelEnd; }
    int getPerkType() const override { return int(_perkType); }
    void shotButton() override { gunGoToShot(); }

    // ---- lifecycle -----------------------------------------------------------------
    void update() override;
    void onDestroy() override;

private:
    void setUp() override;
    void findShells();
    void cancelCheck();
    void lookUpdate();
    void shotCheck();
    bool pointerOnUi() const;
    void turnHorizontal(float amount);
    void turnVertical(float amount);
    void zoomIn();
    void zoomOut();
    eng::Task zoomInSequence();
    eng::Task zoomOutSequence();
    eng::Task recoilSequence();
    eng::Task plainSequence();
    eng::Task afterRecoil();
    eng::Task levelWinSequence();
    void firstTapCheck();
    void playDrawSound();
    void playShotSound();
    // The rifle's flash, a few metres ahead of the lens and just under its line.
    void muzzleFlash();
    void startRecoil();
    void stopRecoil();
    void rebaseRig();
    void magazineEmpty(bool withSound);
    void InstantiateBullet(float randomPower, float speed, float wait);
    void oneBulet();
    void ShotGunShoot();
    eng::GameObject* makeBullet();

    PerkType _perkType = PerkType::none;
    bool _levelEnd = false;
    bool _isReload = false;
    bool _isFirstPricel = false;
    bool _isGuiButton = false;
    eng::Ref<eng::GameObject> _immOperator;
    eng::Ref<eng::GameObject> _fovHelper;
    eng::Ref<GameSettingWeapon> _settingWeapon;
    eng::Ref<ShellGenerator> _shellGen;
    float _fovIn = 10;
    eng::Ref<eng::Animator> _operAnim;
    eng::Ref<eng::GameObject> _exitBtn;
    std::shared_ptr<eng::Tween> _sequence;
};

ENG_ENUM_NAMES(CameraControll::StateOperType, "idle", "aiming", "runningToAim", "runningToCover", "impact")
ENG_ENUM_NAMES(CameraControll::WeaponeType, "singleShoot", "doubleShoot", "shotGun")
ENG_ENUM_NAMES(CameraControll::PerkType, "none", "electro", "freez", "explosiv")
