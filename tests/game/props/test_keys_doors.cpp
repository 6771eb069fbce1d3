// The key on a bandit, the flying key's count at the HUD slot, and doors
// that open for walkers and close after a while.
#include "engine/core/ContentLoader.h"
#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/actors/BanditBase.h"
#include "game/actors/CivilBase.h"
#include "game/core/GameControll.h"
#include "game/props/Door.h"
#include "game/props/KeyController.h"
#include "game/ui/level/CanvasForEffect.h"
#include "support/EngineTest.h"

namespace {

// Plays a door and a flying key through engine time and checks the state they leave behind. The
// door tests hand colliders straight to onTriggerEnter and let seconds() run the swing, so no
// physics contact has to be staged. The key tests instantiate the key prefab while a GameControll
// exists, then follow keyIsFly and keyCount on it as the key arrives or is destroyed. Each fixture
// builds its own objects in SetUp, after the base SetUp.
class Doors : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::GameObject* go = eng::createObject("door");
        // The object stays inactive until the leaves, angles and times are set, so the door does
        // not come alive with unset fields.
        go->setActive(false);
        left = eng::createObject("left", &go->transform());
        right = eng::createObject("right", &go->transform());
        right->transform().setEulerAngles({0, 180, 0});
        door = go->addComponent<Door>();
        door->leftDoor = left;
        door->rightDoor = right;
        door->rotateAngleL = 90;
        // The right leaf starts at yaw 180, so turning by -90 brings it to 90, the same yaw the
        // left leaf reaches from 0.
        door->rotateAngleR = -90;
        door->doorOpenTime = 0.5f;
        door->closeTimer = 2;
        go->setActive(true);
    }
    // A walker's body part: a collider under a bandit or a civilian.
    template <class Walker> eng::Collider* walker(const char* name) {
        // The walker component sits on the parent and the collider on the leg, so the door has to
        // get from the collider to its owner. The parent is never activated again.
        eng::GameObject* who = eng::createObject(name);
        who->setActive(false);
        who->addComponent<Walker>();
        eng::GameObject* leg = eng::createObject("calf_L", &who->transform());
        auto* c = leg->addComponent<eng::BoxCollider>();
        return c;
    }
    float yaw(eng::GameObject* g) { return g->transform().eulerAngles().y; }

    eng::GameObject* left = nullptr;
    eng::GameObject* right = nullptr;
    Door* door = nullptr;
};

TEST_F(Doors, OpenForABanditIgnoreOthersWhileOpenAndCloseAfterTheTimer) {
    EXPECT_FLOAT_EQ(door->startRY, 180.0f);
    door->onTriggerEnter(*walker<BanditBase>("bandit"));
    EXPECT_TRUE(door->isOpen);
    // Just over the 0.5 s of doorOpenTime, so both leaves have finished turning.
    seconds(0.6f);
    EXPECT_NEAR(yaw(left), 90.0f, 0.5f);
    EXPECT_NEAR(yaw(right), 90.0f, 0.5f);

    seconds(0.5f);
    door->onTriggerEnter(*walker<CivilBase>("civil"));  // ignored: already open
    // 0.6 + 0.5 + 1.0 puts this 2.1 s after the opening, just past the 2 s closeTimer. Had the
    // civilian restarted the timer at 1.1 s, the door would stay open until 3.1 s.
    seconds(1.0f);
    EXPECT_FALSE(door->isOpen);
    seconds(0.6f);
    EXPECT_NEAR(yaw(left), 0.0f, 0.5f);
    EXPECT_NEAR(yaw(right), 180.0f, 0.5f);

    door->onTriggerEnter(*walker<CivilBase>("civil"));
    EXPECT_TRUE(door->isOpen) << "closed doors open again for the next walker";
}

TEST_F(Doors, StayOpenWithoutACloseTimerAndIgnoreEverythingElse) {
    door->closeTimer = 0;
    eng::GameObject* ball = eng::createObject("ball");
    door->onTriggerEnter(*ball->addComponent<eng::BoxCollider>());
    EXPECT_FALSE(door->isOpen) << "only characters open doors";
    door->onTriggerEnter(*walker<CivilBase>("civil"));
    // Five times the 2 s set in SetUp; with closeTimer at 0 the door must not close at all.
    seconds(10);
    EXPECT_TRUE(door->isOpen);
    EXPECT_NEAR(yaw(left), 90.0f, 0.5f);
}

class FlyingKey : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::GameObject* level = eng::createObject("Level_objects");
        eng::createObject("enemy", &level->transform());
        eng::GameObject* cam = eng::createObject("Main Camera");
        cam->setTag("MainCamera");
        eng::GameObject* go = eng::createObject("GameControll");
        gc = go->addComponent<GameControll>();
        frames(1);
    }
    GameControll* gc = nullptr;
};

TEST_F(FlyingKey, WithoutTheHudSlotTheKeyIsCountedAtOnceAndTheCountStopsAtThree) {
    eng::GameObject* prefab = eng::Resources::loadPrefab("prefab/Drop/Key_Fly");
    ASSERT_NE(prefab, nullptr);
    for (int i = 0; i < 4; ++i) {
        eng::GameObject* key = eng::instantiate(*prefab);
        // The flag is up as soon as the prefab is instantiated, before any frame has run, and one
        // frame later the key has arrived.
        EXPECT_TRUE(gc->keyIsFly);
        frames(1);
        EXPECT_FALSE(gc->keyIsFly);
        EXPECT_TRUE(key->findChild("Key_Explo")->activeSelf()) << "every key shows its arrival";
    }
    // The first three keys raise the count to 3; the fourth flies and shows its arrival but adds
    // nothing.
    EXPECT_EQ(gc->keyCount, 3);
    EXPECT_TRUE(eng::Debug::contains("no key slot"));
    // Counted from the last key's arrival, so the earlier three are past their 2 s as well.
    seconds(2.1f);
    EXPECT_EQ(eng::GameObject::find("Key_Fly(Clone)"), nullptr) << "gone 2 s after arriving";
}

TEST_F(FlyingKey, AKeyDestroyedInFlightReleasesTheWinWindow) {
    eng::GameObject* canvas = eng::createObject("CanvasForEffect");
    // The innermost call runs first, giving CanvasForEffect/KEYS_UI/KeyCont/helper. The slot is
    // complete before the component is added.
    eng::createObject("helper", &eng::createObject("KeyCont", &eng::createObject("KEYS_UI", &canvas->transform())->transform())->transform());
    canvas->addComponent<CanvasForEffect>();
    eng::GameObject* key = eng::instantiate(*eng::Resources::loadPrefab("prefab/Drop/Key_Fly"));
    frames(1);
    // With a slot to fly to, the key is still on its way after a frame, unlike in the test above.
    EXPECT_TRUE(gc->keyIsFly);
    eng::destroyImmediate(key);
    // No frame runs in between: the destruction itself must lower the flag, and a key that never
    // arrived is not counted.
    EXPECT_FALSE(gc->keyIsFly);
    EXPECT_EQ(gc->keyCount, 0);
}

}  // namespace
