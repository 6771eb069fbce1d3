// Character joints: a ragdoll built from content falls on a floor and settles.
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/ContentLoader.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Physics.h"
#include "PhysicsScene.h"
#include "support/EngineTest.h"

using namespace eng;

namespace {

// hips with a spine and head above and two legs below; every bone a capsule
// with a body, each joint tied to its parent bone.
const char* kRagdoll = R"({
  "name": "bandit", "position": [0, 3, 0],
  "children": [
    { "name": "hips", "tag": "Human", "position": [0, 0, 0],
      "components": [ { "type": "Rigidbody", "mass": 3 },
                      { "type": "CapsuleCollider", "radius": 0.2, "height": 0.6, "direction": 0 } ],
      "children": [
        { "name": "spine1", "position": [0, 0.45, 0],
          "components": [ { "type": "Rigidbody", "mass": 2 },
                          { "type": "CapsuleCollider", "radius": 0.18, "height": 0.6 },
                          { "type": "CharacterJoint", "connectedBody": "bandit/hips", "anchor": [0, -0.3, 0],
                            "axis": [0, 1, 0], "swingAxis": [1, 0, 0],
                            "lowTwistLimit": -20, "highTwistLimit": 20, "swing1Limit": 30, "swing2Limit": 30 } ],
          "children": [
            { "name": "head", "position": [0, 0.5, 0],
              "components": [ { "type": "Rigidbody", "mass": 1 },
                              { "type": "SphereCollider", "radius": 0.15 },
                              { "type": "CharacterJoint", "connectedBody": "bandit/hips/spine1", "anchor": [0, -0.2, 0],
                                "axis": [0, 1, 0], "swing1Limit": 40, "swing2Limit": 40 } ] } ] },
        { "name": "thigh_L", "position": [-0.15, -0.5, 0],
          "components": [ { "type": "Rigidbody", "mass": 1.5 },
                          { "type": "CapsuleCollider", "radius": 0.12, "height": 0.8 },
                          { "type": "CharacterJoint", "connectedBody": "bandit/hips", "anchor": [0, 0.4, 0],
                            "axis": [0, 1, 0], "swingAxis": [1, 0, 0],
                            "lowTwistLimit": -10, "highTwistLimit": 10, "swing1Limit": 60, "swing2Limit": 20 } ] },
        { "name": "thigh_R", "position": [0.15, -0.5, 0],
          "components": [ { "type": "Rigidbody", "mass": 1.5 },
                          { "type": "CapsuleCollider", "radius": 0.12, "height": 0.8 },
                          { "type": "CharacterJoint", "connectedBody": "bandit/hips", "anchor": [0, 0.4, 0],
                            "axis": [0, 1, 0], "swingAxis": [1, 0, 0],
                            "lowTwistLimit": -10, "highTwistLimit": 10, "swing1Limit": 60, "swing2Limit": 20 } ] }
      ] } ] })";

// build comes first and makes the bones from kRagdoll. jointGap comes after the simulation and
// measures against matrices the test must have saved before the first step.
class Ragdoll : public test::EngineTest {
protected:
    // A gtest ASSERT macro only works in a function returning void, so a failed build is merely
    // recorded here and root still goes back. Callers need their own null check before using it.
    GameObject* build() {
        std::string error;
        GameObject* root = ContentLoader::buildObject("test/ragdoll", Json::parse(kRagdoll), nullptr, &error);
        EXPECT_NE(root, nullptr) << error;
        return root;
    }
    // World position of a joint's anchor on its own bone, and the same point
    // carried by the connected bone from the rest pose.
    static float jointGap(const CharacterJoint& j, const std::vector<Mat4>& restOwn, const std::vector<Mat4>& restOther,
                          size_t i) {
        Vec3 own = j.transform().transformPoint(j.anchor);
        const Transform& other = j.connectedBody->transform();
        // The 1 in the fourth component makes the matrix apply its translation as well as its
        // rotation. For the head, which rests at y 3 + 0.45 + 0.5 = 3.95, the anchor at -0.2 gives
        // a world point at y 3.75.
        Vec3 atRest = Vec3(restOwn[i] * Vec4(j.anchor, 1));
        // A point fixed to a rigid bone keeps the same coordinates in that bone's frame however it
        // moves, so the rest point is stored that way. The head's 3.75 becomes 0.3 in the frame of
        // spine1, which rests at 3.45.
        Vec3 inOther = Vec3(glm::inverse(restOther[i]) * Vec4(atRest, 1));
        // Both points coincided at rest, so this distance is how far the joint has been pulled
        // apart since. It says nothing about the twist and swing limits.
        return glm::length(own - other.transformPoint(inOther));
    }
};

TEST_F(Ragdoll, DroppedRagdollComesToRestOnTheFloorInOnePiece) {
    // Centred at -0.5 and 1 high, the floor has its top at y 0, which the height checks below rely
    // on.
    test::box("floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* root = build();
    ASSERT_NE(root, nullptr);
    auto joints = root->getComponentsInChildren<CharacterJoint>();
    auto bodies = root->getComponentsInChildren<Rigidbody>();
    // The spine, the head and both thighs carry a joint. The hips have a body but no joint, hence
    // one body more. The body count also keeps bodies[1] below within range.
    ASSERT_EQ(joints.size(), 4u);
    ASSERT_EQ(bodies.size(), 5u);
    // Filled in the order of joints, so index i means the same joint in all three lists. This has
    // to happen before time advances, while the bones still stand in the pose they were built in.
    std::vector<Mat4> restOwn, restOther;
    for (auto* j : joints) {
        // The content names the connected body by a path such as "bandit/hips". A path that did
        // not resolve stops the test here, before the pointer is followed.
        ASSERT_TRUE(j->connectedBody);
        restOwn.push_back(j->transform().localToWorldMatrix());
        restOther.push_back(j->connectedBody->transform().localToWorldMatrix());
    }
    // A shove so it does not land neatly upright.
    bodies[1]->addForce({1.5f, 0, 0.5f}, ForceMode::VelocityChange);
    seconds(6.0f);
    for (auto* b : bodies) {
        SCOPED_TRACE(b->gameObject().name());
        Vec3 p = b->transform().position();
        // A NaN would fail the comparisons below too, but stopping at the first bad bone shows the
        // real cause.
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        EXPECT_GT(p.y, 0.0f);   // above the floor's top
        EXPECT_LT(p.y, 1.2f);   // lying, not standing or flying
        // The floor reaches 10 from the origin along x and z, so a bone flung sideways fails here
        // well before it could slide over the edge.
        EXPECT_LT(glm::length(p - Vec3(0, 0, 0)), 4.0f);
        EXPECT_LT(glm::length(b->velocity()), 0.1f);
    }
    for (size_t i = 0; i < joints.size(); ++i) {
        SCOPED_TRACE(joints[i]->gameObject().name());
        // A solver holds a joint only approximately, so a small gap is accepted: 0.05 against
        // bones 0.6 to 0.8 long.
        EXPECT_LT(jointGap(*joints[i], restOwn, restOther, i), 0.05f);
    }
}

TEST_F(Ragdoll, KinematicBonesHoldTheAnimatedPoseUntilReleased) {
    GameObject* root = build();
    ASSERT_NE(root, nullptr);
    // Set before any time passes, so that the bodies have no chance to start falling from the
    // built pose.
    for (auto* b : root->getComponentsInChildren<Rigidbody>()) b->isKinematic = true;
    Vec3 head = root->findChild("hips/spine1/head")->transform().position();
    seconds(1.0f);
    EXPECT_NEAR(glm::length(root->findChild("hips/spine1/head")->transform().position() - head), 0, 1e-4f);
    for (auto* b : root->getComponentsInChildren<Rigidbody>()) b->isKinematic = false;
    seconds(0.5f);
    // No floor is built in this test, so nothing stops the fall. With gravity of 9.81, half a
    // second of free fall covers about 1.2, which leaves a wide margin over the 0.5 asked for.
    EXPECT_LT(root->findChild("hips/spine1/head")->transform().position().y, head.y - 0.5f);
}

TEST_F(Ragdoll, DestroyingABoneMidFallLeavesTheRestRunning) {
    test::box("floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* root = build();
    ASSERT_NE(root, nullptr);
    seconds(0.3f);
    // Here spine1 is at both ends of a joint: its own ties it to the hips, and the head's joint
    // names it as connected body. The hips must go on being simulated after losing that partner.
    destroyImmediate(root->findChild("hips/spine1"));
    seconds(2.0f);
    Vec3 hips = root->findChild("hips")->transform().position();
    EXPECT_TRUE(std::isfinite(hips.y));
    // Staying above 0 shows that the hips still collide with the floor after the removal, not just
    // that their position is a number.
    EXPECT_GT(hips.y, 0.0f);
}

}  // namespace
