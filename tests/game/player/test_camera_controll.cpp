// The sniper camera driven through injected touches: look, limits, zoom
// timings, cancelling, shots, buckshot and the reload hand-off.
#include <cmath>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "RifleLevel.h"
#include "engine/ui/EventTrigger.h"
#include "engine/core/Input.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/core/GameControll.h"
#include "game/player/HeroBulet.h"
#include "game/player/HeroController.h"
#include "game/ui/level/MainUI.h"

using State = CameraControll::StateOperType;
using Weapon = CameraControll::WeaponeType;

namespace {

// Drives the sniper camera with injected touches, then reads the look angles, field of view,
// operation state, ammo count and bullets in flight. A shooting test builds the level, aims, lifts
// the finger to fire and steps frames until the state it waits for is reached. Tests that loop
// over a table of cases reset the world and build the level again for each one, and a weapon has
// to be chosen between those two steps. Angles pass through this helper so that limits on either
// side of zero can be compared directly: 350 becomes -10.
float signedDegrees(float a) {
    a = std::fmod(a, 360.0f);
    if (a > 180) a -= 360;
    return a;
}

// Look angles are read from immOperator, which turns as soon as the finger moves. The rig behind
// operatorObject only catches up over later frames, so reading that one right after a drag would
// give too small an angle.
class Rifle : public test::RifleLevel {
protected:
    float lookYaw() { return signedDegrees(cam().immOperator()->transform().localEulerAngles().y); }
    float lookPitch() { return signedDegrees(cam().immOperator()->transform().localEulerAngles().x); }
    float fov() { return cam().getComponent<eng::Camera>()->fieldOfView; }

    // One drag of dx pixels to the right (and dy up) with the finger already down.
    void dragBy(float dx, float dy = 0) {
        // The new point is built from where touch 0 is now, so repeated drags add up instead of
        // starting again from the first touch.
        eng::Vec2 at = eng::Input::getTouch(0).position;
        moveTo(at + eng::Vec2(dx, dy));
    }
};

}  // namespace

TEST_F(Rifle, DragTurnsFurtherInCoverThanWhenAimingBySensitivityRatio) {
    build();
    press();
    // Read after the press, so that only the drag itself is measured.
    const float yaw0 = lookYaw();
    dragBy(40);
    const float inCover = lookYaw() - yaw0;
    lift();
    frames(2);

    aim();
    const float yaw1 = lookYaw();
    dragBy(40);
    const float aiming = lookYaw() - yaw1;

    // Both turns must be above zero before they are divided: a zero would spoil the ratio, and two
    // turns the wrong way would still give the right one.
    ASSERT_GT(inCover, 0.0f) << "dragging right turns the view right";
    ASSERT_GT(aiming, 0.0f);
    // Both drags are 40 pixels long, so the length cancels out and only the two sensitivities
    // remain.
    EXPECT_NEAR(inCover / aiming, gc().sensivityIdle / gc().sensivity, 1e-3);
    EXPECT_GT(cam().immOperator()->transform().forward().x, 0.0f);
}

TEST_F(Rifle, DragUpTiltsTheViewUp) {
    build();
    press();
    dragBy(0, 30);
    // The forward vector is checked instead of the pitch, because the pitch angle becomes negative
    // when the view tilts up.
    EXPECT_GT(cam().immOperator()->transform().forward().y, 0.0f);
}

TEST_F(Rifle, LookStopsAtEachLimit) {
    struct Case {
        const char* name;
        float dx, dy;
        float yaw, pitch;  // expected end values; NAN: not checked
    };
    // Default limits: yaw -10..65, pitch -32..32 (negative pitch looks up).
    for (Case c : {Case{"right", 300, 0, 65, NAN}, Case{"left", -300, 0, -10, NAN}, Case{"up", 0, 300, NAN, -32},
                   Case{"down", 0, -300, NAN, 32}}) {
        SCOPED_TRACE(c.name);
        // Each direction needs a new world, or it would start from the limit the previous case ran
        // into.
        eng::World::get().reset();
        build();
        press();
        // Twelve drags of 300 make 3600 pixels, meant to carry the view well past the limit, so
        // that the clamp and not the drag sets the final angle.
        for (int i = 0; i < 12; ++i) dragBy(c.dx, c.dy);
        // NAN never compares equal, even to itself, so the unchecked axis has to be recognised
        // with isnan.
        if (!std::isnan(c.yaw)) {
            EXPECT_NEAR(lookYaw(), c.yaw, 1e-3);
        }
        if (!std::isnan(c.pitch)) {
            EXPECT_NEAR(lookPitch(), c.pitch, 1e-3);
        }
        lift();
    }
}

TEST_F(Rifle, RigCatchesUpWithTheLookTarget) {
    build();
    press();
    dragBy(100);
    lift();
    frames(240);
    const eng::Vec3 rig = cam().operatorObject()->transform().forward();
    const eng::Vec3 look = cam().immOperator()->transform().forward();
    // For two unit vectors a dot product of 0.9999 is an angle of about 0.8 degrees, so the rig
    // has to be nearly in line but not exactly.
    EXPECT_GT(glm::dot(rig, look), 0.9999f);
}

TEST_F(Rifle, ZoomInTakesTheWeaponsZoomTimeAndZoomOutAlwaysPointThreeSeconds) {
    // The cases reach both clamps: zoom 120 gives (100 - 120) / 100 = -0.2 s, raised to 0.01 s,
    // and zoom -70 gives 1.7 s, cut to 1.5 s.
    struct Case {
        const char* zoom;
        float seconds;
    };
    // (100 - zoom) / 100 s, clamped to 0.01..1.5 s.
    for (Case c : {Case{"50", 0.5f}, Case{"0", 1.0f}, Case{"80", 0.2f}, Case{"99", 0.01f}, Case{"120", 0.01f},
                   Case{"-70", 1.5f}}) {
        SCOPED_TRACE(std::string("zoom ") + c.zoom);
        eng::World::get().reset();
        useWeapon({.zoom = c.zoom});
        build();
        const float fovOut = fov();
        // aim() returns the number of frames the zoom took. The tolerance of one and a half frames
        // is needed because time is counted in whole frames: 0.01 s still takes one frame, which
        // reads as 0.017 s.
        const int in = aim();
        EXPECT_NEAR(in / 60.0f, c.seconds, 1.5f / 60.0f);
        EXPECT_FLOAT_EQ(fov(), cam().fovIn());
        EXPECT_LT(cam().fovIn(), fovOut);

        // Zooms out while the finger is still down. Lifting it here instead would fire a shot and
        // add the recoil to the measured time; the lift comes once the rifle is idle.
        cam().gunGoToPlace();
        const int out = stepUntil(State::idle);
        EXPECT_NEAR(out / 60.0f, 0.3f, 1.5f / 60.0f);
        EXPECT_FLOAT_EQ(fov(), fovOut);
        lift();
    }
}

TEST_F(Rifle, ScopeMagnificationFollowsTheHelperDistance) {
    build();
    // Helper 25 units ahead: 60 / 25 * 5.
    EXPECT_NEAR(cam().fovIn(), 12.0f, 1e-4);
}

TEST_F(Rifle, LiftingDuringZoomInReturnsToCoverWithoutAShot) {
    build();
    const int ammo = hero().countAmo();
    press();
    cam().gunGoToShot();
    // Five frames leave the zoom-in under way; the check that follows makes sure the lift really
    // happens in the middle of it.
    frames(5);
    ASSERT_EQ(cam().operState, State::runningToAim);
    lift();
    EXPECT_EQ(cam().operState, State::runningToCover);
    stepUntil(State::idle);
    // Waits on after reaching cover, so that a shot fired late would be caught as well.
    frames(30);
    EXPECT_EQ(hero().countAmo(), ammo);
    EXPECT_TRUE(flyingBullets().empty());
}

TEST_F(Rifle, LiftingOverTheUiFiresNothing) {
    struct Case {
        const char* name;
        bool cancelControl;  // pointer on the scope's "Exit", else a selected UI object
    };
    for (Case c : {Case{"scope exit", true}, Case{"selected UI object", false}}) {
        SCOPED_TRACE(c.name);
        eng::World::get().reset();
        build();
        const int ammo = hero().countAmo();
        aim();
        eng::GameObject* button = eng::createObject("Button");
        button->setLayer(5);
        // Both ways of lifting over the UI must end alike: no bullet, no cartridge spent, and the
        // rifle still aiming.
        if (c.cancelControl) cam().isButtonCancelEnter();
        else eng::EventSystem::setSelectedGameObject(button);
        lift();
        frames(10);
        EXPECT_EQ(cam().operState, State::aiming);
        EXPECT_EQ(hero().countAmo(), ammo);
        EXPECT_TRUE(flyingBullets().empty());
        // The selection is set through a static call on EventSystem and does not belong to this
        // level's objects, so it is cleared here to keep it from blocking shots in later cases.
        eng::EventSystem::setSelectedGameObject(nullptr);
    }
}

TEST_F(Rifle, TheScopeExitReportsTheFingerOverIt) {
    build();
    const int ammo = hero().countAmo();
    auto* trigger = hud().scope->findChild("Exit")->getComponent<eng::EventTrigger>();
    ASSERT_NE(trigger, nullptr) << "the rifle listens to its cancel control";
    aim();
    // Raises the event on the control itself instead of calling isButtonCancelEnter, so the test
    // also covers the link between the control and the camera.
    trigger->pointerEnter.raise();
    lift();
    frames(10);
    EXPECT_EQ(cam().operState, State::aiming) << "a finger lifted over the control fires nothing";
    EXPECT_EQ(hero().countAmo(), ammo);

    // A press is enough here: the cancelled lift left the rifle aiming, so there is no zoom-in to
    // go through again.
    press();
    trigger->pointerExit.raise();
    lift();
    frames(2);
    EXPECT_EQ(hero().countAmo(), ammo - 1) << "off the control, lifting fires again";
}

TEST_F(Rifle, SingleShotFiresOneBulletForOneCartridgeAndReturnsToCover) {
    build();
    const int ammo = hero().countAmo();
    aim();
    EXPECT_TRUE(hud().scope->activeSelf());
    EXPECT_FALSE(hud().options->activeSelf());
    eng::GameObject* exit = hud().scope->findChild("Exit");
    lift();
    EXPECT_EQ(cam().operState, State::impact);
    EXPECT_FALSE(exit->activeSelf()) << "no cancelling during the shot";
    EXPECT_EQ(flyingBullets().size(), 1u);
    EXPECT_EQ(hero().countAmo(), ammo - 1);
    stepUntil(State::idle);
    EXPECT_FALSE(cam().isReload());
    // The cancel control has to be switched on again after the shot, or the next aim could not be
    // cancelled. It is checked by its own flag, since the scope around it is hidden by now.
    EXPECT_TRUE(exit->activeSelf());
    EXPECT_FALSE(hud().scope->activeSelf());
    EXPECT_TRUE(hud().options->activeSelf());
}

TEST_F(Rifle, TouchingAgainDuringRecoilKeepsTheScope) {
    build();
    aim();
    lift();
    // The finger goes down again right after the shot, while the recoil runs. The 60 frames then
    // reach past the recoil, where the rifle would otherwise have gone back to cover.
    press();
    frames(60);
    EXPECT_EQ(cam().operState, State::aiming);
}

TEST_F(Rifle, DoubleShotFiresTwoBulletsHalfTheRecoilApartForOneCartridge) {
    build();
    cam().setWeaponType(Weapon::doubleShoot);
    const int ammo = hero().countAmo();
    aim();
    eng::Input::releaseTouch(0);
    // A bullet stays in flight for many frames; the set lets each one through only once, so
    // firstSeen gets the frame in which it first appeared. The expected gap of 0.2 s is 12 frames.
    std::set<HeroBulet*> seen;
    std::vector<int> firstSeen;
    for (int frame = 0; frame < 40; ++frame) {
        frames(1);
        for (HeroBulet* b : flyingBullets())
            if (seen.insert(b).second) firstSeen.push_back(frame);
    }
    ASSERT_EQ(firstSeen.size(), 2u);
    // tweenTimeUp 0.4 s: the second bullet 0.2 s after the first.
    EXPECT_NEAR((firstSeen[1] - firstSeen[0]) / 60.0f, 0.2f, 1.5f / 60.0f);
    EXPECT_EQ(hero().countAmo(), ammo - 1);
}

TEST_F(Rifle, BuckshotFiresOneMainBulletAndEightPelletsForOneCartridge) {
    build();
    cam().setWeaponType(Weapon::shotGun);
    const int ammo = hero().countAmo();
    aim();
    lift();
    std::vector<HeroBulet*> bullets = flyingBullets();
    ASSERT_EQ(bullets.size(), 9u);
    EXPECT_EQ(hero().countAmo(), ammo - 1);
    int mains = 0;
    // A pellet's WaitTime is its index, 0 to 7. In a set, two pellets with the same index would
    // collapse into one and leave a gap that the comparison below finds.
    std::set<float> indices;
    for (HeroBulet* b : bullets) {
        EXPECT_EQ(b->WeaponeType(), Weapon::shotGun);
        if (b->mainBulletShotGun) {
            ++mains;
            EXPECT_FLOAT_EQ(b->Speed(), 2.0f);
        } else {
            EXPECT_FLOAT_EQ(b->Speed(), 8.0f);
            indices.insert(b->WaitTime());
        }
    }
    EXPECT_EQ(mains, 1);
    EXPECT_EQ(indices, (std::set<float>{0, 1, 2, 3, 4, 5, 6, 7}));
    // Buckshot bullets, the main one included, are never stopped: they fly
    // on until their objects go, 1 s after the shot.
    frames(50);
    // 50 frames are 0.83 s and 70 frames 1.17 s, so the two counts lie on either side of the one
    // second.
    EXPECT_EQ(flyingBullets().size(), 9u);
    frames(20);
    EXPECT_TRUE(flyingBullets().empty());
}

TEST_F(Rifle, LastCartridgeGoesToCoverAndReloadsOnlyAfterTheZoomOut) {
    useWeapon({.ammo = "1"});
    build();
    ASSERT_EQ(hero().countAmo(), 1);
    aim();
    lift();
    // Stepping gives up after 60 frames, so the state is checked again on the next line to tell an
    // arrival from a timeout.
    stepUntil(State::runningToCover, 60);
    ASSERT_EQ(cam().operState, State::runningToCover);
    EXPECT_TRUE(cam().isReload());
    EXPECT_TRUE(hero().IsEmptyAmo());
    EXPECT_TRUE(hud().reloadBar->activeSelf());

    // The shoot button does nothing while the reload is pending or running.
    cam().gunGoToShot();
    EXPECT_EQ(cam().operState, State::runningToCover);
    // Reaching cover does not end the reload: the rifle is idle now, but the shoot button must
    // stay without effect until the hero's animation event.
    stepUntil(State::idle);
    cam().gunGoToShot();
    EXPECT_EQ(cam().operState, State::idle);

    // The hero's reload ends with its animation event; then the rifle can aim again.
    hero().reloadEndAnim();
    EXPECT_FALSE(cam().isReload());
    EXPECT_FALSE(hud().reloadBar->activeSelf());
    // The magazine is filled to the size given by useWeapon above, one cartridge.
    EXPECT_EQ(hero().countAmo(), 1);
    press();
    cam().gunGoToShot();
    EXPECT_EQ(cam().operState, State::runningToAim);
}

TEST_F(Rifle, WinFreezesTheViewAfterWaitToWin) {
    build();
    press();
    cam().gunGoToPlace();
    cam().levelWin();
    EXPECT_TRUE(cam().isLevelEnd());
    // The raw angle will do here, as it is only compared for being changed or unchanged.
    const float yaw = cam().immOperator()->transform().localEulerAngles().y;
    moveTo({700, 360});
    EXPECT_NE(cam().immOperator()->transform().localEulerAngles().y, yaw) << "still follows input";
    // Has to outlast the wait after the win; stopDrag is asserted next, so a longer wait would
    // fail there and not in the angle check.
    frames(40);
    ASSERT_TRUE(cam().stopDrag());
    const float frozen = cam().immOperator()->transform().localEulerAngles().y;
    moveTo({800, 360});
    EXPECT_EQ(cam().immOperator()->transform().localEulerAngles().y, frozen);
    // A won level takes no shot.
    cam().shot();
    EXPECT_TRUE(flyingBullets().empty());
}

// Bullets come from a pool: a later shot takes the bullets of an earlier one
// again, and each flies as it did when it was new (speed, growth, flight
// length) with the settings of this shot, not of its last life.
TEST_F(Rifle, BulletsTakenAgainFromThePoolFlyAsNewOnes) {
    build();
    // Settings are copied at the moment of firing, because the same object will carry those of a
    // later shot by the time two flights are compared. The pointer serves only to tell which
    // object flew.
    struct Flight {
        const HeroBulet* object = nullptr;
        bool main = false;
        float wait = 0;
        float speed = 0;
        Weapon type = Weapon::singleShoot;
        std::vector<std::pair<float, float>> steps;  // distance from where it was first seen, scale
    };
    // Fires once and follows every bullet of the shot for 70 frames.
    auto shoot = [&](Weapon type) {
        cam().setWeaponType(type);
        stepUntil(State::idle);
        seconds(1.5f);  // the last shot's bullets are put away by now
        // Every shot at the same place in the cycle of frames and physics
        // steps (five 50 Hz steps to six frames), so all are sampled alike.
        while (eng::Time::frameCount() % 6 != 0) frames(1);
        aim();
        lift();
        // The list is taken once and its pointers are followed past the end of the flight. That
        // works because bullets are put away in the pool and not destroyed.
        std::vector<HeroBulet*> shot = flyingBullets();
        std::vector<Flight> flights(shot.size());
        std::vector<eng::Vec3> start(shot.size());
        for (size_t i = 0; i < shot.size(); ++i) {
            flights[i] = {shot[i], shot[i]->mainBulletShotGun, shot[i]->WaitTime(), shot[i]->Speed(),
                          shot[i]->WeaponeType(), {}};
            start[i] = shot[i]->transform().position();
        }
        for (int f = 0; f < 70; ++f) {
            frames(1);
            // A bullet that has been put away is recorded with scale 0, so one that disappears in
            // a different frame than before shows up as a difference.
            for (size_t i = 0; i < shot.size(); ++i)
                flights[i].steps.push_back({glm::distance(shot[i]->transform().position(), start[i]),
                                            shot[i]->gameObject().activeSelf() ? shot[i]->transform().localScale().x : 0});
        }
        // The pool may hand the bullets out in any order, so they are sorted into a fixed one
        // before shots are compared. Pellets come first by their index and the main bullet last,
        // since false sorts before true; buckshot.back() below relies on this.
        std::sort(flights.begin(), flights.end(),
                  [](const Flight& a, const Flight& b) { return std::tie(a.main, a.wait) < std::tie(b.main, b.wait); });
        return flights;
    };
    auto objects = [](const std::vector<Flight>& shot) {
        std::set<const HeroBulet*> out;
        for (const Flight& f : shot) out.insert(f.object);
        return out;
    };
    auto expectSameFlights = [](const std::vector<Flight>& a, const std::vector<Flight>& b) {
        // A failed ASSERT returns from this lambda only, and the test goes on after the call.
        // Checking the sizes first keeps the indexing below in range.
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].main, b[i].main);
            EXPECT_EQ(a[i].wait, b[i].wait);
            EXPECT_EQ(a[i].speed, b[i].speed);
            EXPECT_EQ(a[i].type, b[i].type);
            ASSERT_EQ(a[i].steps.size(), b[i].steps.size());
            for (size_t f = 0; f < a[i].steps.size(); ++f) {
                EXPECT_NEAR(a[i].steps[f].first, b[i].steps[f].first, 1e-3f) << "bullet " << i << " frame " << f;
                EXPECT_NEAR(a[i].steps[f].second, b[i].steps[f].second, 1e-4f) << "bullet " << i << " frame " << f;
            }
        }
    };
    // Nine new bullets, then the same nine again.
    const std::vector<Flight> buckshot = shoot(Weapon::shotGun);
    ASSERT_EQ(buckshot.size(), 9u);
    const std::vector<Flight> buckshotAgain = shoot(Weapon::shotGun);
    EXPECT_EQ(objects(buckshotAgain), objects(buckshot)) << "the same bullet objects, taken again";
    expectSameFlights(buckshot, buckshotAgain);
    // A single shot takes one of them: none of the buckshot's settings stay with it.
    const HeroBulet* model = eng::Resources::loadPrefab("VFX/hero_trail")->getComponent<HeroBulet>();
    ASSERT_NE(model, nullptr);
    const std::vector<Flight> single = shoot(Weapon::singleShoot);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_TRUE(objects(buckshot).count(single[0].object)) << "taken from the pool";
    // The prefab's own values are the yardstick: this object last flew as buckshot, so a type,
    // index or speed left from then would differ from them.
    EXPECT_EQ(single[0].type, model->weaponeType);
    EXPECT_EQ(single[0].main, model->mainBulletShotGun);
    EXPECT_EQ(single[0].wait, model->waitTime);
    EXPECT_EQ(single[0].speed, model->Speed());
    // steps[0] is the scale one frame after firing. Growth that went on from the size reached in
    // the last life would already be larger here.
    EXPECT_NEAR(single[0].steps[0].second, buckshot.back().steps[0].second, 1e-4f)
        << "grown from the template's scale, as the buckshot's main bullet did";
    const std::vector<Flight> singleAgain = shoot(Weapon::singleShoot);
    // All nine bullets are waiting in the pool at this point, so the test also holds the pool to
    // handing out the same one as before.
    EXPECT_EQ(singleAgain[0].object, single[0].object);
    expectSameFlights(single, singleAgain);
}
