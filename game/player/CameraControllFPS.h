#pragma once
// The submachine gun of the gun levels, in first person on the main camera:
// drag to aim, hold the shoot button to fire (the hero's firing animation
// calls shot once per round), every round an instant ray with a little
// spread and a tracer. Firing narrows the view and shakes the aim; an empty
// magazine reloads by itself and firing resumes if the finger is still down.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/physics/RaycastHit.h"
#include "game/core/SessionCamera.h"
#include "game/player/CameraRig.h"

namespace eng {
class Camera;
class Tween;
}  // namespace eng
class GameControll;
class GameSetting;
class HeroController;

class CameraControllFPS : public CameraRig, public SessionCamera {
public:
    enum class StateOperType : int32_t { idle = 0, shot = 1 };

    // The view always widens back to this, whatever it was at the start.
    static constexpr float kFovBack = 26.0f;

    StateOperType operState = StateOperType::idle;
    eng::Vec2 firstPoint{0};

    bool LevelEnd() const { return _levelEnd; }
    void setLevelEnd(bool v) { _levelEnd = v; }
    bool isReload() const { return _isReload; }
    bool isFirstPricel() const { return _isFirstPricel; }
    // The two pooled tracers.
    eng::GameObject* trail(int index) const { return index == 0 ? _buletTrail_1.get() : _buletTrail_2.get(); }

    // ---- operations ----------------------------------------------------------
    void toShot();
    void shot();
    void endReload();
    void levelWin() override;
    void heroChench() override;

    // ---- SessionCamera ---------------------------------------------------------
    bool isFirstPersonCamera() const override { return true; }
    bool isLevelEnd() const override { return _levelEnd; }
    void shotButton() override { toShot(); }

    // ---- lifecycle -----------------------------------------------------------------
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void setUp() override;
    void findMuzzle();
    eng::GameObject* makeTrail(eng::GameObject& templ);
    void aimShake();
    void lookUpdate();
    void releaseCheck();
    void firstShotCheck();
    void tweenFov(float to);
    void fireTracer(const eng::Vec3& d);
    void dispatch(const eng::RaycastHit& hit);
    void magazineEmpty();
    void turnHorizontal(float amount);
    void turnVertical(float amount);
    bool pointerOnUi() const;
    float spreadX() const;
    float spreadY() const;
    eng::Task levelWinSequence();

    bool _levelEnd = false;
    bool _isReload = false;
    bool _isFirstPricel = false;
    bool _firstTrail = true;
    eng::Ref<eng::GameObject> _buletTrail_1, _buletTrail_2;
    eng::Ref<eng::GameObject> _startPos;
    std::shared_ptr<eng::Tween> _fovSequence;
};

ENG_ENUM_NAMES(CameraControllFPS::StateOperType, "idle", "shot")
