// Catmull-Rom path tweens and Bezier paths.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/core/ContentLoader.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/BezierPath.h"
#include "engine/tween/BezierPathComponent.h"
#include "engine/tween/Tweens.h"
#include "support/EngineTest.h"

namespace test {
namespace {

// Compares each component on its own, so a failure names the axis that is off.
void expectNear(const eng::Vec3& a, const eng::Vec3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// For tests that need objects and frames; the plain BezierPath tests are geometry only and use no
// world.
class PathTest : public EngineTest {};

// The path starts where the object stands, here the origin, and the given points follow. That
// makes 20 units, and at 10 units a second the tween lasts 2 seconds.
TEST_F(PathTest, PathTweenAtSpeedFromTheCurrentPosition) {
    eng::Transform& car = eng::createObject("car")->transform();
    eng::PathOptions opt;
    opt.lookAhead = 0.05f;
    bool done = false;
    // Straight points: the curve is the line itself, 20 units long.
    auto tw = eng::Tweens::pathAtSpeed(car, {{0, 0, 10}, {0, 0, 20}}, 10.0f, opt);
    tw->onComplete([&] { done = true; });
    EXPECT_NEAR(tw->path().length(), 20.0f, 1e-3f);
    EXPECT_NEAR(tw->duration(), 2.0f, 1e-3f);
    frames(1);
    seconds(1.0f);
    // The tolerance of 0.3 leaves room for the extra frame above, which moves the car about 0.17
    // units at 60 frames a second.
    EXPECT_NEAR(car.position().z, 10.0f, 0.3f);
    EXPECT_NEAR(eng::math::angle(car.forward(), {0, 0, 1}), 0, 0.5f);
    // Just over 2 seconds have now passed in all, so the tween has ended and its callback has run.
    seconds(1.1f);
    EXPECT_TRUE(done);
    expectNear(car.position(), {0, 0, 20});
}

// The tween moves the transform and the kinematic body has to follow it, both on the way and at
// rest.
TEST_F(PathTest, KinematicBodyRidesThePathThroughItsTransform) {
    eng::GameObject* car = eng::createObject("car");
    car->addComponent<eng::BoxCollider>();
    auto* body = car->addComponent<eng::Rigidbody>();
    body->isKinematic = true;
    eng::Tweens::pathAtSpeed(car->transform(), {{0, 0, 5}, {5, 0, 5}}, 2.0f)->setEase(eng::Ease::Linear);
    seconds(1.0f);
    EXPECT_GT(car->transform().position().z, 1.0f);
    expectNear(body->position(), car->transform().position(), 1e-3f);
    // The route is at least 10 units long, so at 2 units a second it needs 5 seconds or a little
    // more; 10 more seconds surely finish it.
    seconds(10.0f);
    expectNear(car->transform().position(), {5, 0, 5});
    expectNear(body->position(), {5, 0, 5}, 1e-3f);
}

TEST_F(PathTest, PathTweenFacesAlongATurn) {
    eng::Transform& car = eng::createObject("car")->transform();
    eng::PathOptions opt;
    // Facing comes from a point a little further along the path, so without a look-ahead the
    // heading checks below would have nothing to turn the car.
    opt.lookAhead = 0.05f;
    eng::Tweens::path(car, {{10, 0, 0}, {10, 0, 10}}, 2.0f, opt)->setEase(eng::Ease::Linear);
    frames(1);
    seconds(0.1f);
    EXPECT_GT(car.forward().x, 0.5f);  // heading +X at first
    // This brings the total to just under the 2 second duration, so the heading is read while the
    // tween still runs.
    seconds(1.85f);
    EXPECT_GT(car.forward().z, 0.5f);  // heading +Z near the end
}

TEST(BezierPath, StraightSegmentLengthAndPoints) {
    // Evenly spaced control points on a line make the curve run at constant speed, so distances
    // can be checked by hand.
    auto p = eng::BezierPath::fromControlPoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, false);
    ASSERT_FALSE(p.empty());
    EXPECT_NEAR(p.length(), 3.0f, 1e-4f);
    expectNear(p.pointAtDistance(1.5f), {1.5f, 0, 0});
    expectNear(p.directionAtDistance(1.0f), {1, 0, 0});
}

TEST(BezierPath, OpenPathClampsAndClosedPathWraps) {
    std::vector<eng::Vec3> square{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    auto open = eng::BezierPath::fromAnchors(square, false);
    // Closing adds a segment from the last anchor back to the first, which is why this path is the
    // longer one.
    auto closed = eng::BezierPath::fromAnchors(square, true);
    EXPECT_FALSE(open.closed());
    EXPECT_TRUE(closed.closed());
    EXPECT_GT(closed.length(), open.length());
    expectNear(open.pointAtDistance(open.length() + 5), square.back());
    expectNear(open.pointAtDistance(-3), square.front());
    const float L = closed.length();
    // The loop is over 40 units long, so d - L is negative for these distances and 2 * L + d is
    // past two full laps; both must wrap.
    for (float d : {0.0f, 3.0f, 17.5f}) {
        expectNear(closed.pointAtDistance(L + d), closed.pointAtDistance(d), 1e-2f);
        expectNear(closed.pointAtDistance(d - L), closed.pointAtDistance(d), 1e-2f);
        expectNear(closed.directionAtDistance(2 * L + d), closed.directionAtDistance(d), 1e-2f);
    }
    // The end of a closed path is its start.
    expectNear(closed.pointAtDistance(L), square.front(), 1e-2f);
    // Explicit end behaviours override the default.
    expectNear(open.pointAtDistance(open.length() + 1, eng::EndOfPath::Loop), open.pointAtDistance(1), 1e-2f);
    // Reverse folds the distance back at the end: 1 unit past it reads as 1 unit before it.
    expectNear(open.pointAtDistance(open.length() + 1, eng::EndOfPath::Reverse), open.pointAtDistance(open.length() - 1),
               1e-2f);
}

TEST(BezierPath, AnchorsArePassedThroughSmoothly) {
    std::vector<eng::Vec3> pts{{0, 0, 0}, {5, 0, 5}, {10, 0, 0}};
    auto p = eng::BezierPath::fromAnchors(pts, false);
    // Three anchors on an open path give two segments, so the second one starts at the middle
    // anchor.
    ASSERT_EQ(p.segmentCount(), 2u);
    expectNear(p.segmentPoint(1, 0), pts[1]);
    // The tangent at the middle anchor is the same on both sides.
    // (The path is symmetric, so the middle anchor sits half way along it.)
    const float half = p.length() / 2;
    expectNear(p.pointAtDistance(half), pts[1], 1e-2f);
    // Sampling 0.01 to either side of the anchor would show a kink as two different directions.
    expectNear(p.directionAtDistance(half - 0.01f), {1, 0, 0}, 1e-2f);
    expectNear(p.directionAtDistance(half + 0.01f), {1, 0, 0}, 1e-2f);
    // A circle-like loop of four anchors is a little longer than its square's inscribed perimeter.
    auto loop = eng::BezierPath::fromAnchors({{1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, -1}}, true);
    // Neighbouring anchors are sqrt(2) apart, so a curve through all four is longer than about
    // 5.66. The upper bound is the unit circle's 6.28 plus 2 percent.
    EXPECT_GT(loop.length(), 4 * std::sqrt(2.0f));
    EXPECT_LT(loop.length(), 2 * eng::math::kPi * 1.02f);
}

// Three points are too few for one open segment. Four are enough when open, as in the straight
// segment test, but do not fit a closed path.
TEST(BezierPath, WrongControlPointCountsGiveAnEmptyPath) {
    EXPECT_TRUE(eng::BezierPath::fromControlPoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, false).empty());
    EXPECT_TRUE(eng::BezierPath::fromControlPoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, true).empty());
    eng::BezierPath none;
    // An empty path still answers: the origin for a point and zero for the length.
    expectNear(none.pointAtDistance(5), {0, 0, 0});
    EXPECT_FLOAT_EQ(none.length(), 0);
}

// Anchors are stored relative to the object. The prefab sits at x = 100, so 5 units along the
// local z axis comes out as (100, 0, 5).
TEST_F(PathTest, ComponentFromContentAnswersInWorldSpace) {
    std::string dir = makeTempDir("pathcontent");
    std::filesystem::create_directories(dir + "/prefab");
    writeFile(dir + "/prefab/Road.prefab.json", R"({"name": "Road", "position": [100, 0, 0], "components": [
        {"type": "BezierPathComponent", "anchors": [[0, 0, 0], [0, 0, 10]], "closed": false}]})");
    // Must come before loadPrefab, which finds prefab/Road under this directory.
    eng::Resources::setContentDir(dir);
    eng::GameObject* tpl = eng::Resources::loadPrefab("prefab/Road");
    ASSERT_NE(tpl, nullptr);
    eng::GameObject* road = eng::instantiate(*tpl);
    auto* path = road->getComponent<eng::BezierPathComponent>();
    ASSERT_NE(path, nullptr);
    EXPECT_NEAR(path->length(), 10.0f, 1e-3f);
    expectNear(path->pointAtDistance(5), {100, 0, 5});
    // Moving the road after the first query must move the answers too, so world points cannot be
    // fixed once at load.
    road->transform().setPosition({0, 0, 0});
    expectNear(path->pointAtDistance(5), {0, 0, 5});
}

}  // namespace
}  // namespace test
