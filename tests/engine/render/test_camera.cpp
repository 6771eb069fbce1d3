// Camera conversions between world, screen and viewport, and which camera is main.
#include <cmath>

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "support/EngineTest.h"

using namespace eng;

namespace {

class CameraTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The pixel values in these tests are written for this size, for example 640, 360 as the
        // centre. The base SetUp runs first.
        Screen::setSize(1280, 720);
    }
    Camera* makeCamera(const Vec3& pos, const Vec3& euler, float fov, const std::string& tag = "MainCamera") {
        GameObject* go = World::get().createObject("cam");
        go->setTag(tag);
        go->transform().setPosition(pos);
        go->transform().setEulerAngles(euler);
        auto* cam = go->addComponent<Camera>();
        cam->fieldOfView = fov;
        return cam;
    }
};

// The tolerance is absolute and applies to each component, so callers with distant points have to
// scale it themselves.
void expectNear(const Vec3& a, const Vec3& b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

struct Pose {
    Vec3 position;
    Vec3 euler;
    float fov;
};

// Besides plain views these cover a roll, a narrow and a wide field of view, and a camera pitched
// 89 degrees, almost straight down, where yaw and roll nearly coincide.
const Pose kPoses[] = {
    {{0, 0, 0}, {0, 0, 0}, 60},
    {{0, 2.5f, -6}, {15, 0, 0}, 60},
    {{10, 5, 3}, {30, 135, 0}, 26},
    {{-4, 1, 8}, {-20, 270, 10}, 90},
    {{0, 40, 0}, {89, 0, 0}, 8},
};

// x and y are pixels, z is the depth in world units: the centre, two opposite corners and two
// points near the edges, from 0.5 to 300 away.
const Vec3 kScreenPoints[] = {{640, 360, 10}, {0, 0, 1}, {1280, 720, 50}, {100, 650, 0.5f}, {1100, 80, 300}};

TEST_F(CameraTest, ScreenToWorldAndBackIsTheIdentity) {
    for (const Pose& pose : kPoses) {
        // Removes the camera of the previous pose, so its pointer must not be used past this line.
        World::get().reset();
        Camera* cam = makeCamera(pose.position, pose.euler, pose.fov);
        for (const Vec3& s : kScreenPoints) {
            SCOPED_TRACE(testing::Message() << "fov " << pose.fov << " screen " << s.x << "," << s.y << "," << s.z);
            Vec3 w = cam->screenToWorldPoint(s);
            // The depth is the distance along the camera's forward axis.
            EXPECT_NEAR(glm::dot(w - pose.position, cam->transform().forward()), s.z, 1e-3f * std::max(1.0f, s.z));
            // Float error grows with distance, so the tolerance does too: 0.6 at depth 300, but
            // never below 0.002 for points nearer than 1.
            expectNear(cam->worldToScreenPoint(w), s, 2e-3f * std::max(1.0f, s.z));
        }
    }
}

TEST_F(CameraTest, ScreenPointRayStartsOnTheNearPlaneAndPassesThroughThePoint) {
    for (const Pose& pose : kPoses) {
        World::get().reset();
        Camera* cam = makeCamera(pose.position, pose.euler, pose.fov);
        for (const Vec3& s : kScreenPoints) {
            // The conversion to Vec2 drops the depth, as a ray depends on the pixel alone.
            Ray ray = cam->screenPointToRay(Vec2(s));
            EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
            // Measured along the forward axis, because the straight distance from the camera to an
            // off-centre point of the near plane is longer than nearClipPlane.
            EXPECT_NEAR(glm::dot(ray.origin - pose.position, cam->transform().forward()), cam->nearClipPlane, 1e-4f);
            Vec3 target = cam->screenToWorldPoint({s.x, s.y, 20});
            Vec3 toTarget = target - ray.origin;
            // The direction has unit length, so this is the distance along the ray to the point
            // nearest the target. If the ray passes through the target, that point is the target
            // itself, which is checked below.
            float along = glm::dot(toTarget, ray.direction);
            EXPECT_GT(along, 0);
            expectNear(ray.getPoint(along), target, 1e-3f);
        }
    }
}

TEST_F(CameraTest, ViewportCentreLooksStraightAhead) {
    Camera* cam = makeCamera({1, 2, 3}, {10, 40, 0}, 45);
    Ray ray = cam->viewportPointToRay(Vec2(0.5f, 0.5f));
    expectNear(ray.direction, cam->transform().forward(), 1e-5f);
    Vec3 ahead = cam->transform().position() + cam->transform().forward() * 7.0f;
    expectNear(cam->worldToViewportPoint(ahead), {0.5f, 0.5f, 7}, 1e-4f);
    expectNear(cam->worldToScreenPoint(ahead), {640, 360, 7}, 1e-2f);
}

TEST_F(CameraTest, VerticalFieldOfViewSpansTheScreenHeight) {
    for (float fov : {10.0f, 26.0f, 60.0f, 100.0f}) {
        World::get().reset();
        Camera* cam = makeCamera({0, 0, 0}, {0, 0, 0}, fov);
        // A point on the upper edge of the view cone lands on the top edge of the screen.
        float half = fov * 0.5f * math::kDeg2Rad;
        // The field of view is the full vertical angle, so half of it reaches the edge. At 60
        // degrees that is tan 30 * 10 = 5.77 up at depth 10, and 5.77 * 1280 / 720 = 10.26
        // sideways.
        Vec3 top(0, std::tan(half) * 10, 10);
        EXPECT_NEAR(cam->worldToScreenPoint(top).y, 720, 0.05f) << "fov " << fov;
        // Horizontally the aspect ratio widens it.
        Vec3 right(std::tan(half) * 10 * 1280.0f / 720.0f, 0, 10);
        EXPECT_NEAR(cam->worldToScreenPoint(right).x, 1280, 0.05f) << "fov " << fov;
    }
}

TEST_F(CameraTest, NarrowingTheFieldOfViewMagnifiesAroundTheCentre) {
    Camera* cam = makeCamera({0, 0, 0}, {0, 0, 0}, 60);
    Vec3 p(1, 0.5f, 20);
    // Offsets are taken from the centre of the screen, the one point that zooming leaves in place.
    Vec2 offWide = Vec2(cam->worldToScreenPoint(p)) - Vec2(640, 360);
    // Changed on the live camera, so the next conversion must use the new value and not a
    // projection worked out earlier.
    cam->fieldOfView = 15;
    Vec2 offNarrow = Vec2(cam->worldToScreenPoint(p)) - Vec2(640, 360);
    // Size on screen goes with 1 / tan of half the angle: 0.5774 / 0.1317 is about 4.39, not the 4
    // that dividing 60 by 15 suggests.
    float expected = std::tan(30 * math::kDeg2Rad) / std::tan(7.5f * math::kDeg2Rad);
    EXPECT_NEAR(glm::length(offNarrow) / glm::length(offWide), expected, 1e-3f);
}

TEST_F(CameraTest, ConversionsFollowTheScreenSize) {
    Camera* cam = makeCamera({0, 0, 0}, {0, 0, 0}, 60);
    Vec3 p(2, 1, 10);
    Vec3 before = cam->worldToViewportPoint(p);
    Screen::setSize(720, 1280);  // portrait: the same point is further out horizontally
    Vec3 after = cam->worldToViewportPoint(p);
    // The vertical angle is fixed, so y stays at about 0.587 while x moves from about 0.597 to
    // 0.808 as the view gets narrower.
    EXPECT_NEAR(after.y, before.y, 1e-5f);
    EXPECT_GT(std::abs(after.x - 0.5f), std::abs(before.x - 0.5f));
    Vec3 s = cam->worldToScreenPoint(p);
    expectNear(cam->screenToWorldPoint(s), p, 1e-3f);
    // The screen size is shared and outlives this test, so it is put back.
    Screen::setSize(1280, 720);
}

TEST_F(CameraTest, PointsBehindTheCameraHaveNegativeDepth) {
    Camera* cam = makeCamera({0, 0, 0}, {0, 90, 0}, 60);  // looking along +X
    // The sign of z is how a caller tells that a point lies behind the camera.
    EXPECT_LT(cam->worldToScreenPoint({-5, 0, 0}).z, 0);
    EXPECT_NEAR(cam->worldToScreenPoint({5, 0, 0}).z, 5, 1e-4f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraElseTheFirstCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* plain = makeCamera({0, 0, 0}, {0, 0, 0}, 60, "Untagged");
    EXPECT_EQ(Camera::main(), plain);
    Camera* tagged = makeCamera({0, 0, 0}, {0, 0, 0}, 60, "MainCamera");
    EXPECT_EQ(Camera::main(), tagged);
    // Disabling the component and, further down, deactivating its object must both take the camera
    // out of the choice.
    tagged->setEnabled(false);
    EXPECT_EQ(Camera::main(), plain);
    tagged->setEnabled(true);
    EXPECT_EQ(Camera::main(), tagged);
    tagged->gameObject().setActive(false);
    EXPECT_EQ(Camera::main(), plain);
    World::get().destroyImmediate(&plain->gameObject());
    // The tagged camera still exists here, but its object is inactive. The fallback skips it as
    // well, so there is no main camera.
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
