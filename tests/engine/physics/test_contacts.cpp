// Trigger and collision callbacks as bodies move through the scene.
#include <algorithm>

#include "engine/physics/Physics.h"
#include "PhysicsScene.h"
#include "support/EngineTest.h"

using namespace eng;

namespace {

class Contacts : public test::EngineTest {
protected:
    // A trigger gate at the origin and a ball moving through it along +X.
    void buildGate() {
        gate = test::box("gate", {0, 0, 0}, {1, 4, 4});
        gate->getComponent<Collider>()->isTrigger = true;
        gateLog = gate->addComponent<test::ContactLog>();
        runner = test::ball("runner", {-3, 0, 0}, 0.25f);
        runnerBody = test::body(runner, 1, false);
        runnerLog = runner->addComponent<test::ContactLog>();
    }
    GameObject* gate = nullptr;
    GameObject* runner = nullptr;
    Rigidbody* runnerBody = nullptr;
    test::ContactLog* gateLog = nullptr;
    test::ContactLog* runnerLog = nullptr;
};

TEST_F(Contacts, BodyPassingATriggerEntersOnceAndExitsOnce) {
    buildGate();
    frames(1);
    runnerBody->setVelocity({5, 0, 0});
    seconds(0.6f);  // about x = 0: overlapping from -0.75 to 0.75
    EXPECT_EQ(gateLog->events, (std::vector<std::string>{"enter runner"}));
    EXPECT_EQ(runnerLog->events, (std::vector<std::string>{"enter gate"}));
    seconds(0.6f);
    EXPECT_EQ(gateLog->events, (std::vector<std::string>{"enter runner", "exit runner"}));
    EXPECT_EQ(runnerLog->events, (std::vector<std::string>{"enter gate", "exit gate"}));
    EXPECT_GT(runner->transform().position().x, 1.5f);  // a trigger pushes nothing
}

TEST_F(Contacts, IgnoredLayersNeverMeet) {
    buildGate();
    runner->setLayer(12);
    Physics::ignoreLayerCollision(12, 0);
    EXPECT_TRUE(Physics::getIgnoreLayerCollision(0, 12));
    frames(1);
    runnerBody->setVelocity({5, 0, 0});
    seconds(1.2f);
    EXPECT_TRUE(gateLog->events.empty());
    Physics::ignoreLayerCollision(12, 0, false);
    runnerBody->setVelocity({-5, 0, 0});
    seconds(1.2f);
    EXPECT_EQ(gateLog->events, (std::vector<std::string>{"enter runner", "exit runner"}));
}

TEST_F(Contacts, KinematicTriggerMovedByItsTransformMeetsAStaticTrigger) {
    // Characters carry trigger colliders on kinematic bones; doors are static triggers.
    GameObject* door = test::box("door", {0, 0, 0}, {2, 2, 0.2f});
    door->getComponent<Collider>()->isTrigger = true;
    auto* doorLog = door->addComponent<test::ContactLog>();
    GameObject* walker = test::box("walker", {0, 0, -3}, {0.5f, 1.8f, 0.5f});
    walker->getComponent<Collider>()->isTrigger = true;
    test::body(walker)->isKinematic = true;
    for (int i = 0; i < 60; ++i) {
        walker->transform().translate({0, 0, 0.05f}, Space::World);
        frames(1);
    }
    EXPECT_EQ(doorLog->events, (std::vector<std::string>{"enter walker"}));
}

TEST_F(Contacts, StaticTriggerAndStaticColliderReportNothing) {
    GameObject* zone = test::box("zone", {0, 0, 0}, Vec3(2));
    zone->getComponent<Collider>()->isTrigger = true;
    auto* log = zone->addComponent<test::ContactLog>();
    test::box("wall", {0.5f, 0, 0});
    frames(5);
    EXPECT_TRUE(log->events.empty());
}

TEST_F(Contacts, FallingBodyReportsOneCollisionWithContactsAndSpeed) {
    GameObject* floor = test::box("floor", {0, -0.5f, 0}, {10, 1, 10});
    auto* floorLog = floor->addComponent<test::ContactLog>();
    GameObject* rock = test::ball("rock", {0, 2, 0});
    test::body(rock);
    auto* rockLog = rock->addComponent<test::ContactLog>();
    seconds(2.0f);
    EXPECT_EQ(rockLog->events, (std::vector<std::string>{"hit floor"}));
    EXPECT_EQ(floorLog->events, (std::vector<std::string>{"hit rock"}));
    ASSERT_EQ(rockLog->collisions.size(), 1u);
    const Collision& c = rockLog->collisions[0];
    EXPECT_EQ(c.collider.get(), floor->getComponent<Collider>());
    EXPECT_FALSE(c.rigidbody);
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_NEAR(c.contacts[0].normal.y, 1.0f, 1e-2f);  // from the floor towards the rock
    EXPECT_NEAR(c.contacts[0].point.y, 0.0f, 0.05f);
    EXPECT_GT(c.relativeVelocity.y, 4.0f);  // the floor rises towards the falling rock
    EXPECT_EQ(floorLog->collisions[0].rigidbody.get(), rock->getComponent<Rigidbody>());
    EXPECT_NEAR(rock->transform().position().y, 0.5f, 0.05f);
}

TEST_F(Contacts, ListenerMayDestroyTheOtherObjectDuringTheCallback) {
    class Crusher : public Component {
    public:
        void onCollisionEnter(const Collision& c) override {
            if (c.gameObject) destroyImmediate(c.gameObject.get());
        }
    };
    GameObject* floor = test::box("floor", {0, -0.5f, 0}, {10, 1, 10});
    floor->addComponent<Crusher>();
    GameObject* rock = test::ball("rock", {0, 1, 0});
    test::body(rock);
    rock->addComponent<test::ContactLog>();
    seconds(1.0f);
    EXPECT_EQ(GameObject::find("rock"), nullptr);
    EXPECT_FALSE(Physics::raycast({0, 5, 0}, {0, -1, 0}, 4.6f));
}

}  // namespace
