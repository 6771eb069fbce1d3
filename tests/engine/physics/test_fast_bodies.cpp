// Small bodies moving further in a step than their own thickness: they stop
// on thin floors and walls whatever the phase of the step they arrive in, and
// still pass what they would pass at any speed (triggers, ignored layers) and
// slide freely along what they lie on.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "PhysicsScene.h"
#include "support/EngineTest.h"

using namespace eng;

namespace {

class FastBodies : public test::EngineTest {
protected:
    // A cigarette-sized box with a body.
    static Rigidbody* stick(const Vec3& at, int layer = 0) {
        GameObject* go = test::box("stick", at, Vec3(0.03f, 0.03f, 0.09f));
        go->setLayer(layer);
        return test::body(go);
    }
    // A slab 10 cm thick whose top is at y = 0.
    static GameObject* floor() { return test::box("floor", {0, -0.05f, 0}, {20, 0.1f, 20}); }
};

struct Drop {
    const char* what;
    float height;  // of the stick's centre
    float speed;   // downwards, at the start
};

TEST_F(FastBodies, AFastStickLandsOnAThinFloorInEveryPhaseOfTheStep) {
    // At 5-12 m/s a 2 cm step moves 10-24 cm: more than the stick and the floor are thick.
    std::vector<Drop> drops;
    for (int i = 0; i < 8; ++i) {
        drops.push_back({"dropped from the hand", 1.30f + 0.013f * float(i), 0});
        drops.push_back({"thrown down hard", 1.30f + 0.013f * float(i), 12});
    }
    for (const Drop& d : drops) {
        SCOPED_TRACE(std::string(d.what) + " from " + std::to_string(d.height));
        GameObject* ground = floor();
        Rigidbody* rb = stick({0, d.height, 0});
        rb->setVelocity({0, -d.speed, 0});
        seconds(1.5f);
        const float y = rb->transform().position().y;
        EXPECT_GT(y, 0.0f) << "above the floor";
        EXPECT_LT(y, 0.05f) << "lying on it";
        EXPECT_LT(glm::length(rb->velocity()), 0.05f);
        destroyImmediate(&rb->gameObject());
        destroyImmediate(ground);
    }
}

TEST_F(FastBodies, AFastStickStopsAtAThinWallInEveryPhaseOfTheStep) {
    for (int i = 0; i < 8; ++i) {
        const float startX = -1.0f - 0.021f * float(i);
        SCOPED_TRACE("from x = " + std::to_string(startX));
        GameObject* wall = test::box("wall", {0, 0, 0}, {0.1f, 4, 4});
        Rigidbody* rb = stick({startX, 0, 0});
        rb->useGravity = false;
        rb->setVelocity({15, 0, 0});
        seconds(0.5f);
        EXPECT_LT(rb->transform().position().x, -0.05f) << "on the near side of the wall";
        destroyImmediate(&rb->gameObject());
        destroyImmediate(wall);
    }
}

struct PassCase {
    const char* what;
    bool floorIsTrigger;
    bool layersIgnored;
};

TEST_F(FastBodies, AFastStickStillPassesWhatItWouldPassSlowly) {
    const int stickLayer = 30;
    for (PassCase c : {PassCase{"a trigger", true, false}, PassCase{"a layer it ignores", false, true}}) {
        SCOPED_TRACE(c.what);
        GameObject* ground = floor();
        ground->getComponent<Collider>()->isTrigger = c.floorIsTrigger;
        Physics::ignoreLayerCollision(stickLayer, 0, c.layersIgnored);
        Rigidbody* rb = stick({0, 1.3f, 0}, stickLayer);
        rb->setVelocity({0, -12, 0});
        seconds(0.5f);
        EXPECT_LT(rb->transform().position().y, -1.0f) << "fell on through";
        Physics::ignoreLayerCollision(stickLayer, 0, false);
        destroyImmediate(&rb->gameObject());
        destroyImmediate(ground);
    }
}

TEST_F(FastBodies, AFastStickSlidesOnAlongTheFloorItLiesOn) {
    floor();
    Rigidbody* rb = stick({0, 0.015f, 0});
    rb->transform().setEulerAngles({0, 90, 0});  // its long side along the slide
    seconds(0.5f);
    ASSERT_NEAR(rb->transform().position().y, 0.015f, 0.005f) << "lying on the floor";
    rb->setVelocity({8, 0, 0});
    const float before = rb->transform().position().x;
    frames(3);  // two or three steps of 16 cm
    EXPECT_GT(rb->transform().position().x - before, 0.25f) << "not held back by the floor under it";
}

}  // namespace
