#pragma once
// A small sniper level built in code: settings, the level controller, the
// rifle rig (operator, camera, scope helper) and the hero with its shell
// pool, driven with injected touches and the real physics.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/core/Save.h"
#include "game/player/CameraControll.h"
#include "support/EngineTest.h"

class GameControll;
class HeroBulet;
class MainUI;
class HeroController;

namespace test {

struct WeaponRow {
    std::string damage = "100";
    std::string zoom = "50";
    std::string sens = "2";
    std::string ammo = "5";
};

class RifleLevel : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Every weapon row of the table becomes this one.
    void useWeapon(const WeaponRow& row);
    void store(const Save& save);
    // Builds the level and plays its first frame.
    void build();

    CameraControll& cam() const { return *cam_; }
    HeroController& hero() const;
    GameControll& gc() const { return *gc_; }
    eng::GameObject& rig() const { return *rig_; }
    // The level's HUD: scope (with "Exit"), options, shooting HUD (with the
    // health bar) and reload bar.
    MainUI& hud() const { return *hud_; }

    // Fingers (touch 0) in screen pixels; each takes effect on the next frame
    // (a lift on the one after, when the ended touch is gone).
    void press(eng::Vec2 at = {640, 360});
    void moveTo(eng::Vec2 at);
    void lift();
    // Finger down, shoot button, zoom in until aiming; returns the frames the zoom took.
    int aim();
    // Steps frames until the rifle is in `state` (at most `limit` frames); answers the frames stepped.
    int stepUntil(CameraControll::StateOperType state, int limit = 600);

    // The hero bullets flying now.
    static std::vector<HeroBulet*> flyingBullets();

private:
    CameraControll* cam_ = nullptr;
    GameControll* gc_ = nullptr;
    eng::GameObject* rig_ = nullptr;
    MainUI* hud_ = nullptr;
};

}  // namespace test
