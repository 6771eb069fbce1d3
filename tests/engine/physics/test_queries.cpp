// Ray casts and overlap spheres against real colliders in a real world.
#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Layers.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "PhysicsScene.h"
#include "support/EngineTest.h"

using namespace eng;

namespace {

// The four boxes are the shared target row: with a half size of 0.5 their near faces lie at z =
// 1.5, 3.5, 5.5 and 7.5, and the distances, ray lengths and start points in the tests follow from
// these numbers. Tests look boxes up by name, so an object added by a test needs a name of its own
// and a place off the stretch of the row it shoots along.
class RayQueries : public test::EngineTest {
protected:
    // Four unit boxes on the +Z axis at 2, 4, 6 and 8; "b4" is on layer 8,
    // "b6" is a trigger.
    void SetUp() override {
        EngineTest::SetUp();
        for (int z : {2, 4, 6, 8}) test::box("b" + std::to_string(z), {0, 0, float(z)});
        GameObject::find("b4")->setLayer(8);
        GameObject::find("b6")->getComponent<BoxCollider>()->isTrigger = true;
    }
    // Keeps the order of the hits, so comparing two name lists also checks the sorting by
    // distance. A hit without an object becomes "?" and fails the comparison instead of being
    // dereferenced.
    static std::vector<std::string> names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (auto& h : hits) out.push_back(h.gameObject() ? h.gameObject()->name() : "?");
        return out;
    }
};

TEST_F(RayQueries, RaycastAllReturnsEveryBoxWithItsDistanceNearestFirst) {
    auto hits = Physics::raycastAll(Vec3(0, 0, 0), Vec3(0, 0, 1), 100.0f, Physics::AllLayers);
    ASSERT_EQ(names(hits), (std::vector<std::string>{"b2", "b4", "b6", "b8"}));
    for (size_t i = 0; i < hits.size(); ++i) {
        // Box i has its centre at 2 * (i + 1) and its near face half a unit before it: 1.5 for b2,
        // 7.5 for b8. The ray starts at the origin along +Z, so the distance and the z of the hit
        // point are the same number.
        float expected = 2.0f * float(i + 1) - 0.5f;
        EXPECT_NEAR(hits[i].distance, expected, 1e-3f);
        EXPECT_NEAR(hits[i].point.z, expected, 1e-3f);
        // The normal points out of the box, back towards the start of the ray.
        EXPECT_NEAR(hits[i].normal.z, -1.0f, 1e-3f);
        EXPECT_TRUE(hits[i].collider);
        EXPECT_FALSE(hits[i].rigidbody);
        // Without a body the hit carries the transform of the collider's own object; with a body
        // on a parent it is the body's, as the car test below shows.
        EXPECT_EQ(hits[i].transform.get(), &hits[i].gameObject()->transform());
    }
}

struct RayCase {
    const char* what;
    Vec3 origin;
    Vec3 direction;
    // Measured in world units, whatever the length of the direction vector.
    float maxDistance;
    // Bit n lets layer n through.
    int mask;
    // UseGlobal follows the setting made with Physics::setQueriesHitTriggers; Ignore and Collide
    // override it for one query.
    QueryTriggerInteraction triggers;
    // Names in order of distance from the origin of the ray; empty when nothing may be hit.
    std::vector<std::string> expected;
};

TEST_F(RayQueries, LengthMaskTriggersAndDirectionDecideTheHits) {
    // The lengths sit just around the near faces: 3.6 takes in b4 at 3.5 but not b6 at 5.5, and
    // 1.4 ends just before b2 at 1.5. The direction of length 7 keeps the 3.6 limit; if it scaled
    // the ray, the reach would be 25.2 and all four boxes would be hit.
    const std::vector<RayCase> cases = {
        {"mask without layer 8", {0, 0, 0}, {0, 0, 1}, 100, ~(1 << 8), QueryTriggerInteraction::UseGlobal,
         {"b2", "b6", "b8"}},
        {"only layer 8", {0, 0, 0}, {0, 0, 1}, 100, 1 << 8, QueryTriggerInteraction::UseGlobal, {"b4"}},
        {"short ray", {0, 0, 0}, {0, 0, 1}, 3.6f, Physics::AllLayers, QueryTriggerInteraction::UseGlobal,
         {"b2", "b4"}},
        {"ray ending before the first box", {0, 0, 0}, {0, 0, 1}, 1.4f, Physics::AllLayers,
         QueryTriggerInteraction::UseGlobal, {}},
        {"triggers ignored", {0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, QueryTriggerInteraction::Ignore,
         {"b2", "b4", "b8"}},
        {"unnormalised direction", {0, 0, 0}, {0, 0, 7}, 3.6f, Physics::AllLayers,
         QueryTriggerInteraction::UseGlobal, {"b2", "b4"}},
        {"backwards from the far end", {0, 0, 10}, {0, 0, -1}, 100, Physics::AllLayers,
         QueryTriggerInteraction::UseGlobal, {"b8", "b6", "b4", "b2"}},
        {"pointing away", {0, 0, 0}, {0, 0, -1}, 100, Physics::AllLayers, QueryTriggerInteraction::UseGlobal, {}},
        {"zero direction", {0, 0, 0}, {0, 0, 0}, 100, Physics::AllLayers, QueryTriggerInteraction::UseGlobal, {}},
        {"default layers skip Ignore Raycast", {0, 0, 0}, {0, 0, 1}, 100, Physics::DefaultRaycastLayers,
         QueryTriggerInteraction::UseGlobal, {"b2", "b4", "b6", "b8"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(names(Physics::raycastAll(c.origin, c.direction, c.maxDistance, c.mask, c.triggers)), c.expected);
    }
}

TEST_F(RayQueries, IgnoreRaycastLayerIsLeftOutByDefaultOnly) {
    GameObject::find("b2")->setLayer(Layers::IgnoreRaycast);
    // Comparing the first hit is enough, because b2 is the nearest box and leads the list whenever
    // its layer is let through.
    EXPECT_EQ(names(Physics::raycastAll({0, 0, 0}, {0, 0, 1}))[0], "b4");
    EXPECT_EQ(names(Physics::raycastAll({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers))[0], "b2");
}

TEST_F(RayQueries, ClosestRaycastHonoursMaskAndTriggerSetting) {
    RaycastHit hit;
    // The mask drops layer 0, where b2 is, so the closest hit has to be b4 behind it, with its
    // face at 3.5. Filtering after picking the closest box would find nothing.
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 100, ~(1 << 0)));
    EXPECT_EQ(hit.gameObject()->name(), "b4");
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);

    Physics::setQueriesHitTriggers(false);
    // The ray starts in the gap between b4, which ends at 4.5, and b6, which begins at 5.5. With
    // triggers off it goes through b6 and reaches b8.
    ASSERT_TRUE(Physics::raycast({0, 0, 5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject()->name(), "b8");
    ASSERT_TRUE(Physics::raycast({0, 0, 5}, {0, 0, 1}, hit, 100, Physics::AllLayers, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.gameObject()->name(), "b6");
    // Starts behind b8, whose far face is at 8.5.
    EXPECT_FALSE(Physics::raycast({0, 0, 9}, {0, 0, 1}, hit));
}

TEST_F(RayQueries, QueriesSeeMovesAndRemovalsOfThisFrame) {
    // The step comes first so that the changes below happen to colliders already in the running
    // world. No further frame follows, so each query has to pick them up by itself.
    frames(1);
    GameObject::find("b2")->transform().setPosition({0, 5, 0});
    GameObject::find("b8")->getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_EQ(names(Physics::raycastAll({0, 0, 0}, {0, 0, 1})), (std::vector<std::string>{"b4", "b6"}));
    // Looks for b2 at its new place as well, so a box merely lost from the queries would not pass
    // for a moved one.
    EXPECT_EQ(names(Physics::raycastAll({0, 5, -3}, {0, 0, 1}, 10)), (std::vector<std::string>{"b2"}));
    destroyImmediate(GameObject::find("b4"));
    EXPECT_EQ(names(Physics::raycastAll({0, 0, 0}, {0, 0, 1})), (std::vector<std::string>{"b6"}));
}

// Between steps a query sees a parent's move; a new centre, from the next step.
TEST_F(RayQueries, QueriesSeeAParentsMoveOfThisFrameAndANewCentre) {
    GameObject* stand = createObject("stand");
    GameObject* sign = test::box("sign", {0, 0, 0}, Vec3(1), &stand->transform());
    frames(1);
    // Only the parent is moved; the sign has to follow to x = 10 without being touched itself.
    stand->transform().setPosition({10, 0, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({10, 0, -5}, {0, 0, 1}, hit, 10));
    EXPECT_EQ(hit.gameObject(), sign);
    EXPECT_FALSE(Physics::raycast({0, 0, -5}, {0, 0, 1}, hit, 4)) << "nothing left at the old place";
    sign->getComponent<BoxCollider>()->center = Vec3(0, 3, 0);
    frames(1);
    ASSERT_TRUE(Physics::raycast({10, 3, -5}, {0, 0, 1}, hit, 10));
    EXPECT_EQ(hit.gameObject(), sign);
    // The new centre raises the box by 3 but leaves its depth alone: from z = -5 to the near face
    // at -0.5 is 4.5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_FALSE(Physics::raycast({10, 0, -5}, {0, 0, 1}, hit, 10)) << "the box left its old centre";
    // No frame after this move: once a step has taken in the new centre, a parent's move carries
    // it along at once.
    stand->transform().setPosition({20, 0, 0});
    ASSERT_TRUE(Physics::raycast({20, 3, -5}, {0, 0, 1}, hit, 10)) << "moved again with its new centre";
    EXPECT_EQ(hit.gameObject(), sign);
}

TEST_F(RayQueries, HitOnAChildColliderNamesTheColliderAndItsBody) {
    GameObject* car = createObject("car");
    car->transform().setPosition({3, 0, 0});
    Rigidbody* rb = test::body(car, 10, false);
    // Positions given along with a parent are world positions: the part is hit by a ray at x = 3,
    // where the car itself stands.
    GameObject* part = test::box("forShotRB", {3, 0, 1}, Vec3(1), &car->transform());
    test::box("door", {3, 0, -1}, Vec3(1), &car->transform());
    auto hits = Physics::raycastAll({3, 0, -5}, {0, 0, 1}, 10);
    ASSERT_EQ(names(hits), (std::vector<std::string>{"door", "forShotRB"}));
    // The collider is that of the part, while the rigidbody and the transform belong to the car,
    // which carries the body. Code that needs the part that was hit must therefore go through the
    // collider or gameObject(), not the transform.
    EXPECT_EQ(hits[1].collider.get(), part->getComponent<Collider>());
    EXPECT_EQ(hits[1].rigidbody.get(), rb);
    EXPECT_EQ(hits[1].transform.get(), &car->transform());
    // From z = -5 to the near face of the part at 0.5; the door, with its face at -1.5, comes
    // first.
    EXPECT_NEAR(hits[1].distance, 5.5f, 1e-3f);
}

TEST_F(RayQueries, ScaledAndRotatedShapesAreHitWhereTheyAppear) {
    GameObject* wide = test::box("wide", {0, 0, 20});
    wide->transform().setLocalScale({1, 1, 4});  // 4 deep: front face at 18
    GameObject* cap = createObject("capsule");
    cap->transform().setPosition({0, 0, 30});
    cap->transform().setEulerAngles({90, 0, 0});  // its Y axis now along Z
    auto* cc = cap->addComponent<CapsuleCollider>();
    cc->radius = 0.5f;
    cc->height = 4;
    // Starting at z = 10 leaves the row of the fixture behind the ray.
    auto hits = Physics::raycastAll({0, 0, 10}, {0, 0, 1}, 100);
    ASSERT_EQ(names(hits), (std::vector<std::string>{"wide", "capsule"}));
    EXPECT_NEAR(hits[0].distance, 8.0f, 1e-3f);
    // The height includes the round ends, so the tip is 2 before the centre, at z = 28. A capsule
    // left upright would be met on its side at 29.5, giving 19.5.
    EXPECT_NEAR(hits[1].distance, 18.0f, 2e-2f);
}

// A collider that moves every step below an object whose scale is set
// every step: only the sets that change the scale reshape it.
TEST_F(RayQueries, AMovingColliderTakesItsAncestorsNewScale) {
    GameObject* rig = createObject("rig");
    GameObject* bone = test::box("bone", {20, 0, 0}, Vec3(1), &rig->transform());
    struct Case {
        float depth;  // the rig's scale along X, set every frame
        float x;      // where the bone is moved each frame
    };
    // From one row to the next either the depth or the place changes, not both, so a failing row
    // tells which kind of change was missed.
    const Case cases[] = {{1, 20}, {1, 21}, {4, 21}, {4, 22}, {4, 21.5f}, {0.5f, 21.5f}, {0.5f, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "depth " << c.depth << " at " << c.x);
        for (int i = 0; i < 3; ++i) {
            // The scale is set before the position because scaling the rig also shifts its child;
            // the world position set afterwards puts the bone exactly where the row says.
            rig->transform().setLocalScale({c.depth, 1, 1});
            bone->transform().setPosition({c.x + 0.01f * float(i), 0, 0});
            frames(1);
        }
        auto hits = Physics::raycastAll({0, 0, 0}, {1, 0, 0}, 100);
        ASSERT_EQ(names(hits), (std::vector<std::string>{"bone"}));
        // The last of the three frames leaves the bone at x + 0.02, and its near face is half the
        // scaled width before that. Depth 4 at 21.5 gives 21.52 - 2 = 19.52.
        EXPECT_NEAR(hits[0].distance, c.x + 0.02f - 0.5f * c.depth, 1e-3f);
    }
}

TEST_F(RayQueries, StaticTriangleMeshIsHitOnItsFace) {
    GameObject* ground = createObject("ground");
    ground->transform().setPosition({0, -2, 0});
    auto* mc = ground->addComponent<MeshCollider>();
    // A 10 by 10 square made of two triangles sharing the diagonal from (-5, -5) to (5, 5). The
    // ray below comes down at (1, 1), right on that shared edge.
    mc->setMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({1, 3, 1}, {0, -1, 0}, hit, 10));
    EXPECT_EQ(hit.gameObject(), ground);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
    // Either sign is accepted, so the test does not depend on the winding of the triangles.
    EXPECT_NEAR(std::abs(hit.normal.y), 1.0f, 1e-3f);
}

TEST_F(RayQueries, BrokenMeshIsReportedAndCollidesWithNothing) {
    GameObject* bad = createObject("badMesh");
    auto* mc = bad->addComponent<MeshCollider>();
    // Three vertices allow the indices 0 to 2, so 7 points past the end. The ray below goes
    // through the area the first three vertices would span, so a miss means that the mesh has no
    // shape at all.
    mc->setMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 7});
    EXPECT_FALSE(Physics::raycast({0.2f, 1, 0.2f}, {0, -1, 0}, 5));
    EXPECT_TRUE(Debug::contains("triangle index 7"));
}

// Starts without the row of boxes, so the lists and counts below hold just what each test creates.
class OverlapQueries : public test::EngineTest {};

TEST_F(OverlapQueries, SphereFindsCollidersItTouchesAndHonoursTheMask) {
    test::ball("near", {1.2f, 0, 0});     // surface 0.7 from the centre
    test::ball("edge", {0, 2.4f, 0});     // surface 1.9
    test::ball("far", {0, 0, 3.0f});      // surface 2.5
    test::box("long", {0, -6, 0}, {1, 10, 1});  // centre 6 away, top face 1 away
    GameObject* other = test::ball("otherLayer", {-1, 0, 0});
    other->setLayer(9);
    GameObject* trig = test::ball("zone", {0, 0, -1});
    trig->getComponent<Collider>()->isTrigger = true;

    // Sorts the names because this test is about which colliders are found; their order has a test
    // of its own below.
    auto found = [](std::vector<Collider*> list) {
        std::vector<std::string> out;
        for (Collider* c : list) out.push_back(c->gameObject().name());
        std::sort(out.begin(), out.end());
        return out;
    };
    using V = std::vector<std::string>;
    // What counts is touching the shape, not reaching its centre: "edge" and "long" have their
    // centres outside the radius of 2 but their surfaces within it.
    EXPECT_EQ(found(Physics::overlapSphere({0, 0, 0}, 2.0f)), (V{"edge", "long", "near", "otherLayer", "zone"}));
    EXPECT_EQ(found(Physics::overlapSphere({0, 0, 0}, 2.0f, ~(1 << 9))), (V{"edge", "long", "near", "zone"}));
    EXPECT_EQ(found(Physics::overlapSphere({0, 0, 0}, 2.0f, Physics::AllLayers, QueryTriggerInteraction::Ignore)),
              (V{"edge", "long", "near", "otherLayer"}));
    // The surfaces of these two are 0.5 away, that of "near" 0.7.
    EXPECT_EQ(found(Physics::overlapSphere({0, 0, 0}, 0.6f)), (V{"otherLayer", "zone"}));
    EXPECT_TRUE(Physics::overlapSphere({50, 50, 50}, 3.0f).empty());
}

TEST_F(OverlapQueries, SphereListsCollidersInTheOrderTheyJoined) {
    // All three balls share one place and size, and their names are not in alphabetical order, so
    // neither distance nor sorting by name could produce the expected list.
    for (const char* n : {"c", "a", "b"}) test::ball(n, {0, 0, 0}, 0.5f);
    auto names = [] {
        std::vector<std::string> out;
        for (Collider* c : Physics::overlapSphere({0, 0, 0}, 1.0f)) out.push_back(c->gameObject().name());
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(names(), (V{"c", "a", "b"}));
    Collider* c = GameObject::find("c")->getComponent<Collider>();
    c->setEnabled(false);
    c->setEnabled(true);  // joins again, last
    EXPECT_EQ(names(), (V{"a", "b", "c"}));
    destroyImmediate(GameObject::find("a"));
    // Removing a collider leaves the order of the others as it was.
    EXPECT_EQ(names(), (V{"b", "c"}));
}

TEST_F(OverlapQueries, SphereInsideABigBoxFindsIt) {
    test::box("room", {0, 0, 0}, Vec3(20));
    // The sphere is far from the walls at 10 units from the centre, so the box has to count as
    // solid and not as a hollow shell.
    auto list = Physics::overlapSphere({1, 1, 1}, 0.5f);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->gameObject().name(), "room");
}

TEST_F(OverlapQueries, ClosestPointLiesOnEachShape) {
    GameObject* b = test::box("b", {0, 0, 0}, {2, 2, 2});
    GameObject* s = test::ball("s", {10, 0, 0}, 1);
    EXPECT_NEAR(glm::length(b->getComponent<Collider>()->closestPoint({5, 0, 0}) - Vec3(1, 0, 0)), 0, 1e-4f);
    // A point inside the shape is its own closest point; it is not pushed out to the face at x =
    // 1.
    EXPECT_NEAR(glm::length(b->getComponent<Collider>()->closestPoint({0.5f, 0, 0}) - Vec3(0.5f, 0, 0)), 0, 1e-4f);
    EXPECT_NEAR(glm::length(s->getComponent<Collider>()->closestPoint({10, 5, 0}) - Vec3(10, 1, 0)), 0, 1e-4f);
}

}  // namespace

namespace {

// A kinematic bone whose trigger turns solid (a seated rider climbing out of
// a car) joins its body and stays in the world for every later query.
class TriggerTurnedSolid : public test::EngineTest {};

// The body is kinematic, so the bone stays at z = 5 through all the frames and the same two
// queries can be repeated. A count of exactly one catches a collider listed twice as well as a
// lost one.
TEST_F(TriggerTurnedSolid, StaysFindableOnItsKinematicBody) {
    GameObject* seat = createObject("seat");
    GameObject* street = createObject("street");
    GameObject* bone = test::box("bone", {0, 0, 5}, Vec3(1), &seat->transform());
    test::body(bone, 1, false)->isKinematic = true;
    auto* c = bone->getComponent<BoxCollider>();
    c->isTrigger = true;
    World::get().stepFrames(2);
    ASSERT_EQ(Physics::raycastAll(Vec3(0), Vec3(0, 0, 1), 20.0f).size(), 1u);
    // Out of the car: a new parent and a solid collider, in the same frame.
    bone->transform().setParent(&street->transform(), true);
    // Set before the next step, so that step meets the new parent and the solid collider together.
    c->isTrigger = false;
    // Several frames, because the collider must not just survive the step of the change but remain
    // findable in those after it.
    for (int frame = 0; frame < 5; ++frame) {
        World::get().stepFrames(1);
        EXPECT_EQ(Physics::raycastAll(Vec3(0), Vec3(0, 0, 1), 20.0f).size(), 1u) << "frame " << frame;
        EXPECT_EQ(Physics::overlapSphere(Vec3(0, 0, 5), 0.2f).size(), 1u) << "frame " << frame;
    }
}

}  // namespace
