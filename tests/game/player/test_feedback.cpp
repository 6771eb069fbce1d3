// Health bar, camera shake, face, and the small camera-following components.
#include <memory>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "game/core/GameControll.h"
#include "game/core/Save.h"
#include "game/core/SaveFile.h"
#include "game/player/CameraShake.h"
#include "game/player/CameraSpaceObjectBeh.h"
#include "game/player/HeroFaceAnimation.h"
#include "game/player/HeroHealBar.h"
#include "game/player/WeaponSwicher_UE.h"
#include "support/EngineTest.h"

namespace {

// Covers the small pieces of player feedback: the fills of the health bar, the camera shake with
// its haptic pulse, the blinking face, an object scaled to the camera's view, and the choice of a
// bandit's weapon model. A test builds only the objects its component needs and calls the
// component directly. Where an effect takes time, it steps the clock and checks what changes at
// once and what follows later. Fills are fractions of the maximum, so 82 of 100 reads as 0.82.
class Feedback : public test::EngineTest {
protected:
    // The masks are created before the bar component and the object is switched on last, so the
    // bar wakes up with its children in place.
    HeroHealBar* bar() {
        eng::GameObject* go = eng::createObject("Health");
        go->setActive(false);
        for (const char* name : {"Mask_orange", "Mask_red", "Mask_armor"}) {
            eng::GameObject* child = eng::createObject(name, &go->transform());
            child->addComponent<eng::Image>()->type = eng::Image::Type::Filled;
        }
        auto* b = go->addComponent<HeroHealBar>();
        go->setActive(true);
        return b;
    }
};

}  // namespace

TEST_F(Feedback, ArmourHitChangesOnlyTheArmourFill) {
    HeroHealBar* b = bar();
    b->setStartVal(100, 100, 100, 100);
    // The arguments are health and its maximum, then armour and its maximum; the last one tells
    // whether the armour took the hit.
    b->setUIBar(100, 100, 82, 100, true);
    seconds(2);
    EXPECT_FLOAT_EQ(b->armourFill(), 0.82f);
    EXPECT_FLOAT_EQ(b->healthFill(), 1.0f);
    EXPECT_FLOAT_EQ(b->trailingFill(), 1.0f);
}

TEST_F(Feedback, TrailingFillWaitsThenDrainsToTheLatestHealth) {
    HeroHealBar* b = bar();
    b->setStartVal(100, 100, 0, 100);
    b->setUIBar(82, 100, 0, 100, false);
    EXPECT_FLOAT_EQ(b->healthFill(), 0.82f);
    seconds(0.3f);
    // The second hit lands while the trailing fill still waits from the first. It must then drain
    // to 0.64 in the end and not stop at the 0.82 of the first hit.
    b->setUIBar(64, 100, 0, 100, false);
    seconds(0.1f);
    EXPECT_FLOAT_EQ(b->trailingFill(), 1.0f) << "still waiting";
    seconds(3);
    EXPECT_FLOAT_EQ(b->trailingFill(), 0.64f);
    EXPECT_FLOAT_EQ(b->healthFill(), 0.64f);
}

TEST_F(Feedback, HealShowsTheTrailingFillFirstAndHealthCatchesUp) {
    HeroHealBar* b = bar();
    b->setStartVal(50, 100, 0, 100);
    b->setVampireUIBar(60, 100);
    // A heal reverses the roles of a hit: the trailing fill jumps ahead to the new value and the
    // health fill waits before it grows to meet it.
    EXPECT_FLOAT_EQ(b->trailingFill(), 0.6f);
    EXPECT_FLOAT_EQ(b->healthFill(), 0.5f);
    seconds(0.4f);
    EXPECT_FLOAT_EQ(b->healthFill(), 0.5f);
    seconds(3);
    EXPECT_FLOAT_EQ(b->healthFill(), 0.6f);
}

TEST_F(Feedback, BoughtArmourGrowsAfterHalfASecond) {
    HeroHealBar* b = bar();
    b->setStartVal(100, 100, 20, 100);
    // The first argument is the new total and not the amount bought: from 20 the fill ends at 0.7,
    // not at 0.9.
    b->addDef(70, 100);
    seconds(0.4f);
    EXPECT_FLOAT_EQ(b->armourFill(), 0.2f);
    seconds(3);
    EXPECT_FLOAT_EQ(b->armourFill(), 0.7f);
}

TEST_F(Feedback, ShakeMovesTheCameraAndReturnsItToThePoseBeforeTheFirstShake) {
    eng::GameObject* cam = eng::createObject("Main Camera");
    cam->transform().setLocalPosition({1, 2, 3});
    auto* shake = cam->addComponent<CameraShake>();
    shake->Shake();
    frames(3);
    EXPECT_NE(cam->transform().localPosition(), eng::Vec3(1, 2, 3));
    shake->Shake();  // restarts the intensity, keeps the first pose
    frames(40);
    EXPECT_FALSE(shake->shaking);
    // Compared exactly: the saved pose has to be put back. Had the second shake saved the pose it
    // found, the camera would end up off its place.
    EXPECT_EQ(cam->transform().localPosition(), eng::Vec3(1, 2, 3));
}

TEST_F(Feedback, DefaultShakeLastsFifteenFrames) {
    eng::GameObject* cam = eng::createObject("Main Camera");
    auto* shake = cam->addComponent<CameraShake>();
    shake->Shake();
    int frames_ = 0;
    // The limit of 100 frames ends the loop even if the shake never stops.
    while (shake->shaking && frames_ < 100) {
        frames(1);
        ++frames_;
    }
    EXPECT_NEAR(frames_, 16, 1);  // 15 shaken frames, then the pose comes back
}

TEST_F(Feedback, HapticPulseFollowsTheVibrationSettingButTheChestRoomAlwaysPulses) {
    struct Case {
        bool vibration;
        int shakePulses;
    };
    for (Case c : {Case{true, 1}, Case{false, 0}}) {
        SCOPED_TRACE(c.vibration ? "vibration on" : "vibration off");
        eng::World::get().reset();
        eng::Platform::reset();
        Save s;
        s.vibroEnable = c.vibration;
        // The setting is saved before GameControll is created, so it is already in place when the
        // level objects come to life.
        ASSERT_TRUE(SaveFile::write(s));
        eng::createObject("Level_objects");
        eng::createObject("GameControll")->addComponent<GameControll>();
        int pulses = 0;
        eng::Platform::hooks().vibrate = [&pulses] { ++pulses; };
        auto* shake = eng::createObject("Main Camera")->addComponent<CameraShake>();
        shake->Shake();
        EXPECT_EQ(pulses, c.shakePulses);
        shake->vibrateNoCheck();
        // vibrateNoCheck adds one pulse whatever the setting, so the total is 2 with vibration on
        // and 1 with it off.
        EXPECT_EQ(pulses, c.shakePulses + 1);
    }
}

TEST_F(Feedback, FaceBlinksNowAndThenAndKeepsClosedEyesWhenDead) {
    eng::GameObject* head = eng::createObject("head");
    head->setActive(false);
    head->addComponent<eng::MeshRenderer>()->setSharedMaterial(std::make_shared<eng::Material>());
    auto* face = head->addComponent<HeroFaceAnimation>();
    head->setActive(true);
    EXPECT_EQ(HeroFaceAnimation::heroFaceInstance.get(), face);
    bool blinked = false;
    // 11 * 60 frames are 11 s, one second more than the longest expected wait for a blink.
    for (int i = 0; i < 11 * 60 && !blinked; ++i) {
        frames(1);
        blinked = face->eyesClosed();
    }
    ASSERT_TRUE(blinked) << "blinks within 10 s";
    face->dead();  // in the middle of the blink
    // Twelve seconds would hold the end of the interrupted blink and at least one more, so eyes
    // that opened again or kept blinking have had time to do so.
    seconds(12);
    EXPECT_TRUE(face->eyesClosed());
}

TEST_F(Feedback, ScreenSizeObjectIsScaleOneAtThirtyEightDegrees) {
    eng::GameObject* camObject = eng::createObject("Main Camera");
    // The marker is given no camera, so the tag is set to let it find this one as the main camera.
    camObject->setTag("MainCamera");
    auto* cam = camObject->addComponent<eng::Camera>();
    cam->fieldOfView = 38;
    eng::GameObject* marker = eng::createObject("marker");
    marker->addComponent<CameraSpaceObjectBeh>();
    frames(1);
    EXPECT_EQ(marker->transform().localScale(), eng::Vec3(1));
    // The scale follows the field of view in proportion: 19 / 38 = 0.5.
    cam->fieldOfView = 19;
    frames(1);
    EXPECT_FLOAT_EQ(marker->transform().localScale().x, 0.5f);
}

TEST_F(Feedback, BanditKeepsTheWeaponItsAnimationsAreMadeFor) {
    struct Case {
        const char* controller;
        const char* kept;
    };
    // Two controllers, bandit_gun and gun_rifle_mix, keep the same model, and civil keeps none,
    // which is reported as an empty name.
    for (Case c : {Case{"bandit_pistol", "Revolver"}, Case{"bandit_gun", "TommyGun"}, Case{"bandit_rifle", "ShotGun"},
                   Case{"bandit_sniper", "rifle"}, Case{"gun_rifle_mix", "TommyGun"}, Case{"civil", ""}})
        EXPECT_EQ(WeaponSwicher_UE::keptModel(c.controller), c.kept) << c.controller;
}
