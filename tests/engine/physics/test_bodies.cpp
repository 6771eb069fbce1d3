// Rigid bodies: forces and explosions, kinematic and dynamic poses, gravity, sleep.
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "PhysicsScene.h"
#include "support/EngineTest.h"

using namespace eng;

namespace {

class Bodies : public test::EngineTest {};

// One explosion and the velocity it must leave. The body's position is the ball's centre, but the
// fall-off uses its surface: at x = 2 the surface is 1.5 away, so radius 3 gives 10 * (1 - 1.5 /
// 3) = 5.
struct ExplosionCase {
    const char* what;
    Vec3 bodyAt;
    Vec3 center;
    float radius;
    float upwards;
    Vec3 expectedVelocity;
};

TEST_F(Bodies, ExplosionPushesAwayWithLinearFalloffAndUpwardModifier) {
    // One component of a unit vector at 45 degrees. An upward modifier of 2 aims the push as if
    // from (0, -2, 0), so the direction to (2, 0, 0) is (s, s, 0). The strength stays 5, so the
    // fall-off is still measured from the centre as given.
    const float s = std::sqrt(0.5f);
    // A ball of radius 0.5 and mass 1, force 10 as an impulse: velocity = direction * 10 * (1 - d / r),
    // d measured to the ball's surface.
    const std::vector<ExplosionCase> cases = {
        {"surface halfway to the edge", {2, 0, 0}, {0, 0, 0}, 3, 0, {5, 0, 0}},
        {"surface at the centre: full strength", {0.5f, 0, 0}, {0, 0, 0}, 3, 0, {10, 0, 0}},
        {"beyond the radius: nothing", {4, 0, 0}, {0, 0, 0}, 3, 0, {0, 0, 0}},
        {"radius zero: no fall-off", {20.5f, 0, 0}, {0, 0, 0}, 0, 0, {10, 0, 0}},
        {"upward modifier tilts the push up", {2, 0, 0}, {0, 0, 0}, 3, 2, {5 * s, 5 * s, 0}},
        {"other side, other direction", {0, 0, -2}, {0, 0, 0}, 3, 0, {0, 0, -5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* go = test::ball("target", c.bodyAt);
        Rigidbody* rb = test::body(go, 1, false);
        // An impulse shows in the velocity at once, so no physics step is run between the push and
        // the reading.
        rb->addExplosionForce(10, c.center, c.radius, c.upwards, ForceMode::Impulse);
        Vec3 v = rb->velocity();
        EXPECT_NEAR(v.x, c.expectedVelocity.x, 1e-3f);
        EXPECT_NEAR(v.y, c.expectedVelocity.y, 1e-3f);
        EXPECT_NEAR(v.z, c.expectedVelocity.z, 1e-3f);
        destroyImmediate(go);
    }
}

TEST_F(Bodies, ExplosionForceScalesWithModeAndMass) {
    GameObject* heavy = test::ball("heavy", {1.5f, 0, 0});
    Rigidbody* rb = test::body(heavy, 4, false);
    // The ball's surface is 1 from the centre and the radius is 2, hence the half strength; 5 / 4
    // gives 1.25.
    rb->addExplosionForce(10, {0, 0, 0}, 2, 0, ForceMode::Impulse);  // falloff 0.5 -> impulse 5 on mass 4
    EXPECT_NEAR(rb->velocity().x, 1.25f, 1e-3f);
    // Pushes add up, so without this the next reading would be 1.25 + 5 instead of the 5 that a
    // mass-independent push gives.
    rb->setVelocity(Vec3(0));
    rb->addExplosionForce(10, {0, 0, 0}, 2, 0, ForceMode::VelocityChange);
    EXPECT_NEAR(rb->velocity().x, 5.0f, 1e-3f);
    // The body still moves at 5 when it turns kinematic. The zero below therefore asks for two
    // things: the old speed is no longer reported, and the new push adds none.
    rb->isKinematic = true;
    rb->addExplosionForce(10, {0, 0, 0}, 2, 0, ForceMode::Impulse);
    EXPECT_EQ(rb->velocity(), Vec3(0));
}

TEST_F(Bodies, ForceModesOverOneStep) {
    struct Case {
        ForceMode mode;
        float expectedSpeed;  // after one 0.02 s step, mass 2, push 10
    };
    // Force and Acceleration are spread over the step, giving 0.1 and 0.2; Impulse and
    // VelocityChange act whole, giving 5 and 10. Mass 2 halves Force and Impulse but not the other
    // two.
    const std::vector<Case> cases = {
        {ForceMode::Force, 10.0f / 2 * 0.02f},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mode));
        GameObject* go = test::ball("pushed", {0, 0, 0});
        Rigidbody* rb = test::body(go, 2, false);
        frames(1);
        rb->addForce({10, 0, 0}, c.mode);
        // Exactly one step is run by hand, since Force and Acceleration would add speed again for
        // as long as a push lasted, and the expected values are for a single step.
        World::get().step(Time::fixedDeltaTime());
        EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-3f);
        destroyImmediate(go);
    }
}

TEST_F(Bodies, DynamicBodyFallsAndDrivesItsTransform) {
    GameObject* go = test::ball("falling", {0, 10, 0});
    test::body(go);
    // After a second the ball falls at about 9.8 m/s, or 0.2 m per 0.02 s step, so the tolerance
    // of 0.25 below covers one step more or less.
    seconds(1.0f);
    // Free fall from rest: y = 10 - g t^2 / 2, within a step's worth of error.
    EXPECT_NEAR(go->transform().position().y, 10 - 0.5f * 9.81f, 0.25f);
    EXPECT_NEAR(go->transform().position().x, 0, 1e-4f);
}

TEST_F(Bodies, GravityCanBeChangedWhileRunning) {
    GameObject* go = test::ball("floater", {0, 0, 0});
    Rigidbody* rb = test::body(go);
    Physics::setGravity({0, 0, 0});
    seconds(0.5f);
    EXPECT_NEAR(go->transform().position().y, 0, 1e-4f);
    Physics::setGravity({0, 9.8f, 0});
    EXPECT_EQ(Physics::gravity(), Vec3(0, 9.8f, 0));
    seconds(0.5f);
    // Half a second under 9.8 upwards gives about 4.9 m/s. Switching gravity off for this body
    // must then keep that speed: it stops the pull but takes nothing back.
    EXPECT_GT(rb->velocity().y, 4.0f);
    rb->useGravity = false;
    float v = rb->velocity().y;
    seconds(0.5f);
    EXPECT_NEAR(rb->velocity().y, v, 1e-3f);
}

TEST_F(Bodies, KinematicBodyFollowsItsTransformAndPushesOthers) {
    test::box("floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* pusher = test::box("pusher", {-3, 0.5f, 0});
    Rigidbody* k = test::body(pusher);
    k->isKinematic = true;
    GameObject* crate = test::box("crate", {0, 0.5f, 0});
    test::body(crate);
    frames(10);
    EXPECT_NEAR(pusher->transform().position().y, 0.5f, 1e-5f);  // gravity does nothing to it
    // Sixty moves of 0.05 bring the pusher from x = -3 to 0. Its front face then stands at 0.5, so
    // a crate of half width 0.5 has to be near x = 1, well beyond the 0.7 asked for.
    for (int i = 0; i < 60; ++i) {
        pusher->transform().translate({0.05f, 0, 0}, Space::World);
        frames(1);
    }
    EXPECT_NEAR(pusher->transform().position().x, 0, 1e-4f);
    EXPECT_GT(crate->transform().position().x, 0.7f);
    // The ray runs along Z through x = 0, where the crate started. Hitting the pusher there shows
    // that its collider moved along with the transform and that the crate has left the spot.
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0.5f, -5}, {0, 0, 1}, hit, 10));
    EXPECT_EQ(hit.gameObject(), pusher);
}

// A kinematic body moved by its transform hits a free ball at its own speed:
// the push carries the paddle's velocity, worked out from its last two poses,
// whether it has moved like that for long or only since the last step.
TEST_F(Bodies, KinematicPaddleSendsABallOffAtItsOwnSpeed) {
    // Moves its object along +X each physics step: slowly at first, then fast
    // until the ball is well away, then not at all.
    class Paddle : public Component {
    public:
        float speed = 0;
        int slowSteps = 0;
        Transform* ball = nullptr;
        int steps = 0;
        void fixedUpdate() override {
            // The counter goes up on every step, and the slow phase is decided before the ball is
            // looked at. Past x = 0.5 the ball is on its way, and the paddle stops so that it
            // doesn't keep pushing.
            const float v = steps++ < slowSteps ? 0.1f * speed : ball->position().x < 0.5f ? speed : 0.0f;
            transform().translate({v * Time::fixedDeltaTime(), 0, 0}, Space::World);
        }
    };
    struct Case {
        float speed;    // metres per second, along +X
        int slowSteps;  // steps it crept along before, at a tenth of that
    };
    // The gap between paddle face and ball is 1.05 m. Thirty slow steps at 0.6 m/s cover 0.36 m
    // and five at 1 m/s cover 0.1 m, so in both slow cases the hit still comes at full speed.
    const Case cases[] = {{2, 0}, {6, 0}, {6, 30}, {10, 5}};
    for (const Case& c : cases) {
        World::get().reset();
        GameObject* paddle = test::box("paddle", {-1.5f, 0, 0}, {0.4f, 2, 2});
        Rigidbody* k = test::body(paddle, 1, false);
        k->isKinematic = true;
        GameObject* ball = test::ball("ball", {0, 0, 0}, 0.25f);
        Rigidbody* rb = test::body(ball, 0.2f, false);
        auto* mover = paddle->addComponent<Paddle>();
        mover->speed = c.speed;
        mover->slowSteps = c.slowSteps;
        // Must be set before time runs: with no slow steps, the first fixedUpdate already reads
        // the ball's position.
        mover->ball = &ball->transform();
        seconds(3.0f);
        const float v = rb->velocity().x;
        // For a paddle at 6 m/s the ball must leave at between 4.8 and 15 m/s. A fully elastic hit
        // would give twice the paddle's speed, so the upper limit leaves room for bounce but
        // catches a push worked out far too large.
        EXPECT_GT(v, 0.8f * c.speed) << "paddle at " << c.speed << " m/s after " << c.slowSteps << " slow steps";
        EXPECT_LT(v, 2.5f * c.speed) << "paddle at " << c.speed << " m/s after " << c.slowSteps << " slow steps";
        EXPECT_GT(ball->transform().position().x, 0.5f);
        EXPECT_EQ(k->velocity(), Vec3(0)) << "a kinematic body reports no velocity of its own";
    }
}

TEST_F(Bodies, SwitchingKinematicOffLetsTheBodyFall) {
    GameObject* go = test::ball("hat", {0, 5, 0});
    Rigidbody* rb = test::body(go);
    rb->isKinematic = true;
    seconds(0.5f);
    EXPECT_NEAR(go->transform().position().y, 5, 1e-5f);
    // Half a second of free fall is about 1.2 m, which takes the ball from 5 to about 3.8, under
    // the limit of 4.
    rb->isKinematic = false;
    seconds(0.5f);
    EXPECT_LT(go->transform().position().y, 4.0f);
}

TEST_F(Bodies, FreezeFlagsHoldAxes) {
    GameObject* go = test::ball("rail", {0, 0, 0});
    Rigidbody* rb = test::body(go, 1, false);
    rb->constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
    // The velocity and the torque both go against the frozen axes on purpose. X is left free, so
    // the ball must still travel about 0.5 m while its height and rotation hold.
    rb->setVelocity({1, 1, 0});
    rb->addTorque({0, 5, 0}, ForceMode::Impulse);
    seconds(0.5f);
    EXPECT_NEAR(go->transform().position().y, 0, 1e-4f);
    EXPECT_GT(go->transform().position().x, 0.4f);
    EXPECT_NEAR(math::angle(go->transform().rotation(), Quat(1, 0, 0, 0)), 0, 1e-2f);
}

TEST_F(Bodies, RestingBodySleepsAndWakesWhenPushed) {
    test::box("floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* go = test::box("crate", {0, 0.5f, 0});
    Rigidbody* rb = test::body(go);
    seconds(4);
    EXPECT_TRUE(rb->isSleeping());
    rb->addForce({0, 0, 3}, ForceMode::VelocityChange);
    EXPECT_FALSE(rb->isSleeping());
    seconds(0.2f);
    EXPECT_GT(go->transform().position().z, 0.1f);
    // The crate was pushed a moment ago, so sleep() has to clear its speed as well as mark it
    // asleep.
    rb->sleep();
    EXPECT_TRUE(rb->isSleeping());
    EXPECT_EQ(rb->velocity(), Vec3(0));
    rb->wakeUp();
    EXPECT_FALSE(rb->isSleeping());
}

// Long asleep on static ground, then woken by a push or by a crate landing
// on it: the ground holds it up again at once.
TEST_F(Bodies, BodyLongAsleepOnTheGroundStaysOnItWhenWoken) {
    test::box("floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* pushed = test::box("pushed", {-4, 0.5f, 0});
    GameObject* under = test::box("under", {4, 0.5f, 0});
    Rigidbody* a = test::body(pushed);
    Rigidbody* b = test::body(under);
    seconds(6);
    ASSERT_TRUE(a->isSleeping());
    ASSERT_TRUE(b->isSleeping());
    a->addForce({0, 0, 2}, ForceMode::VelocityChange);
    // The crate's underside starts 1.5 m above the top of the sleeping one and lands after about
    // 0.55 s, which leaves most of a second to settle. Standing at x = 4, it wakes that crate
    // without touching the pushed one at x = -4.
    GameObject* falling = test::box("falling", {4, 3, 0});
    test::body(falling);
    seconds(1.5f);
    EXPECT_GT(pushed->transform().position().z, 0.3f) << "it slid";
    EXPECT_NEAR(pushed->transform().position().y, 0.5f, 0.05f) << "on the floor, not through it";
    EXPECT_NEAR(under->transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(falling->transform().position().y, 1.5f, 0.1f) << "resting on the lower crate";
}

TEST_F(Bodies, ColliderAwayFromTheBodyOriginGivesACentreOfMassThere) {
    GameObject* arm = createObject("arm");
    Rigidbody* rb = test::body(arm, 1, false);
    // The arm has no collider of its own. The child's box belongs to the arm's body and alone
    // decides where its centre of mass lies.
    test::box("hand", {2, 0, 0}, Vec3(1), &arm->transform());
    frames(1);
    EXPECT_NEAR(glm::length(rb->worldCenterOfMass() - Vec3(2, 0, 0)), 0, 1e-4f);
    // Pushing at the centre of mass moves without turning.
    rb->addForceAtPosition({0, 5, 0}, {2, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(glm::length(rb->angularVelocity()), 0, 1e-4f);
    // One metre beyond the centre of mass, the lever (1, 0, 0) and the push (0, 5, 0) give a
    // positive turn about Z.
    rb->addForceAtPosition({0, 5, 0}, {3, 0, 0}, ForceMode::Impulse);
    EXPECT_GT(rb->angularVelocity().z, 0.1f);
}

TEST_F(Bodies, SameInputsGiveTheSameResult) {
    auto run = [this] {
        World::get().reset();
        test::box("floor", {0, -0.5f, 0}, {20, 1, 20});
        std::vector<GameObject*> pile;
        for (int i = 0; i < 6; ++i) {
            // The boxes start 0.1 apart and shifted by 0.3 in turn, so they drop, collide and
            // slide over one another. Such a pile would magnify even a tiny difference between the
            // runs.
            GameObject* go = test::box("c" + std::to_string(i), {0.3f * float(i % 2), 0.6f + 1.1f * float(i), 0});
            test::body(go);
            pile.push_back(go);
        }
        pile[0]->getComponent<Rigidbody>()->addForce({2, 0, 1}, ForceMode::VelocityChange);
        frames(120);
        std::vector<Vec3> out;
        // Positions are copied out because the next run resets the world, after which the object
        // pointers can no longer be used.
        for (auto* go : pile) out.push_back(go->transform().position());
        return out;
    };
    auto a = run();
    auto b = run();
    ASSERT_EQ(a.size(), b.size());
    // Compared exactly and not within a tolerance: the same inputs must repeat to the last bit.
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]);
}

}  // namespace

// Platforms that stand still and then are moved in each way the scene may
// move them: a ball dropped where a platform went lands on it, and one
// dropped where it was falls through (the broadphase knows its new place).
TEST_F(Bodies, ABallLandsOnAPlatformWhereverItWasMoved) {
    enum class How { StaticByTransform, StaticByParent, KinematicByTransform, KinematicByMovePosition };
    struct Case {
        const char* name;
        How how;
    };
    const Case cases[] = {
        {"static collider, its transform", How::StaticByTransform},
        {"static collider, its parent", How::StaticByParent},
        {"kinematic body, its transform", How::KinematicByTransform},
        {"kinematic body, movePosition", How::KinematicByMovePosition},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World::get().reset();
        GameObject* holder = createObject("holder");
        GameObject* platform = test::box("platform", {0, 0, 0}, {2, 0.2f, 2}, &holder->transform());
        Rigidbody* kinematic = nullptr;
        if (c.how == How::KinematicByTransform || c.how == How::KinematicByMovePosition) {
            kinematic = test::body(platform);
            kinematic->isKinematic = true;
        }
        seconds(0.5f);  // long enough for the broadphase to count it as settled
        // The platform is 2 wide, so its old and new places don't overlap and a ball can meet it
        // in one of them at most.
        const Vec3 to(6, 0, 0);
        switch (c.how) {
            case How::StaticByTransform:
            case How::KinematicByTransform: platform->transform().setPosition(to); break;
            case How::StaticByParent: holder->transform().setPosition(to); break;
            case How::KinematicByMovePosition: kinematic->movePosition(to); break;
        }
        // Lets the move take effect before the balls exist; movePosition in particular is a
        // request to the body, not a change of its transform.
        frames(1);
        GameObject* onIt = test::ball("onIt", to + Vec3(0, 1, 0), 0.25f);
        GameObject* wasThere = test::ball("wasThere", {0, 1, 0}, 0.25f);
        test::body(onIt);
        test::body(wasThere);
        seconds(1.0f);
        // The platform's top is at 0.1 and the ball's radius is 0.25, hence 0.35. The other ball
        // has nothing below it and drops about 4.9 m in the same second.
        EXPECT_NEAR(onIt->transform().position().y, 0.35f, 0.05f) << "resting on the platform's top";
        EXPECT_LT(wasThere->transform().position().y, -1.0f) << "nothing left at the old place";
    }
}
