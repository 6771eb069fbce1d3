#pragma once
// What the sniper camera and the gun camera share: the rig they turn (the
// camera's parent), the look limits and the field of view read once at
// set-up, the hero they follow across model swaps, and the frames in which
// the view holds still. Set-up waits for the level controller: at awake when
// it already exists, otherwise at start.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace eng {
class Camera;
}
class GameControll;
class GameSetting;
class HeroController;

class CameraRig : public eng::Component {
public:
    HeroController* hero() const;
    eng::GameObject* operatorObject() const { return _operator.get(); }
    float fovOut() const { return _fovOut; }
    bool stopDrag() const { return _stopDrag; }
    // The hero model was swapped: follow the new one.
    virtual void heroChench();

    void awake() override;
    void start() override;
    void onDestroy() override;

protected:
    // The camera's own set-up; it begins with setUpRig.
    virtual void setUp() = 0;
    void setUpRig();
    // Paused, the view frozen after a win, or the hero down.
    bool lookHeld() const;
    bool fingerDown() const;
    bool heroDead() const;

    bool _setUpDone = false;
    bool _stopDrag = false;
    eng::Ref<eng::Camera> _camMain;
    eng::Ref<GameControll> _gc;
    eng::Ref<eng::GameObject> _operator;
    eng::Ref<GameSetting> _setting;
    float _limitTOP = 32;
    float _limitDOWN = -32;
    float _limitRIGHT = 65;
    float _limitLEFT = -10;
    float _fovOut = 60;
    eng::Ref<HeroController> _hero;

private:
    void followHero();

    bool _subscribed = false;
};
