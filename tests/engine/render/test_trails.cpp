// Trail sampling as objects move, and the ribbons of trails and lines.
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/EffectGeometry.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "support/EngineTest.h"

using namespace eng;

namespace {

class TrailTest : public test::EngineTest {
protected:
    TrailRenderer* makeTrail() {
        GameObject* go = World::get().createObject("tracer");
        auto* t = go->addComponent<TrailRenderer>();
        t->time = 0.5f;
        t->minVertexDistance = 0.1f;
        return t;
    }
    // Moves the object by `step` each frame for n frames.
    void move(TrailRenderer* t, const Vec3& step, int n) {
        for (int i = 0; i < n; ++i) {
            t->transform().setPosition(t->transform().position() + step);
            frames(1);
        }
    }
};

TEST_F(TrailTest, SamplesAPointWhenTheObjectHasMovedFarEnough) {
    struct Case {
        float stepPerFrame;
        int frames;
        int expected;  // points after the first sample
    };
    // 0.05 per frame: every second frame passes the 0.1 threshold.
    const Case cases[] = {{0.5f, 10, 10}, {0.05f, 10, 5}, {0.0f, 10, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stepPerFrame);
        World::get().reset();
        TrailRenderer* t = makeTrail();
        frames(1);
        ASSERT_EQ(t->positionCount(), 1);
        move(t, {c.stepPerFrame, 0, 0}, c.frames);
        EXPECT_EQ(t->positionCount(), 1 + c.expected);
    }
}

TEST_F(TrailTest, PointsOlderThanTheTrailTimeDropOff) {
    TrailRenderer* t = makeTrail();
    move(t, {1, 0, 0}, 30);  // half a second of points
    EXPECT_GE(t->positionCount(), 29);
    frames(40);  // standing still for two thirds of a second
    // At most the point where it stands is left: a ribbon of no length.
    EXPECT_LE(t->positionCount(), 1);
    for (const TrailPoint& p : t->points()) {
        EXPECT_LE(Time::time() - p.birth, t->time);
        EXPECT_EQ(p.position, t->transform().position());
    }
}

TEST_F(TrailTest, PointsRunOldestFirstAlongThePath) {
    TrailRenderer* t = makeTrail();
    move(t, {0, 0, 1}, 5);
    ASSERT_EQ(t->positionCount(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(t->getPosition(i).z, float(i + 1), 1e-5f);
    EXPECT_EQ(t->getPosition(99), Vec3(0));
}

TEST_F(TrailTest, NotEmittingStopsSamplingAndClearEmpties) {
    TrailRenderer* t = makeTrail();
    move(t, {1, 0, 0}, 3);
    t->emitting = false;
    move(t, {1, 0, 0}, 3);
    EXPECT_EQ(t->positionCount(), 3);
    t->clear();
    EXPECT_EQ(t->positionCount(), 0);
}

TEST_F(TrailTest, AReactivatedTracerDoesNotBridgeItsJump) {
    TrailRenderer* t = makeTrail();
    move(t, {1, 0, 0}, 3);
    t->gameObject().setActive(false);
    t->transform().setPosition({100, 0, 0});
    t->gameObject().setActive(true);
    frames(1);
    ASSERT_EQ(t->positionCount(), 1);
    EXPECT_EQ(t->getPosition(0), Vec3(100, 0, 0));
}

TEST_F(TrailTest, RibbonNarrowsAndFadesFromHeadToTail) {
    TrailRenderer* t = makeTrail();
    t->startWidth = 0.4f;
    t->endWidth = 0;
    t->startColor = {1, 1, 1, 1};
    t->endColor = {1, 1, 1, 0};
    move(t, {1, 0, 0}, 10);
    std::vector<EffectVertex> v;
    EffectGeometry::trail(*t, Time::time(), {5, 0, -10}, v);
    // One quad (two triangles) between each pair of points.
    ASSERT_EQ(v.size(), size_t(t->positionCount() - 1) * 6);
    // The newest segment is the last; its last two vertices are the head end's
    // two sides, with the start width and colour.
    const EffectVertex& headA = v[v.size() - 1];
    const EffectVertex& headB = v[v.size() - 2];
    EXPECT_NEAR(glm::length(headA.position - headB.position), 0.4f, 1e-3f);
    EXPECT_NEAR(headA.color.a, 1, 1e-5f);
    // The oldest end is thinner and more transparent.
    EXPECT_LT(glm::length(v[0].position - v[1].position), 0.4f);
    EXPECT_LT(v[0].color.a, 1);
    // The ribbon faces the camera: it spreads across the path, not along the view.
    Vec3 across = headA.position - headB.position;
    EXPECT_NEAR(across.x, 0, 1e-4f);
}

class LineTest : public test::EngineTest {};

TEST_F(LineTest, LocalPositionsFollowTheObjectAndTheStripHasTheWidths) {
    GameObject* go = World::get().createObject("aim");
    auto* line = go->addComponent<LineRenderer>();
    line->useWorldSpace = false;
    line->positions = {{0, 0, 0}, {0, 0, 10}};
    line->startWidth = 0.2f;
    line->endWidth = 1;
    go->transform().setPosition({3, 0, 0});
    auto world = line->worldPositions();
    ASSERT_EQ(world.size(), 2u);
    EXPECT_EQ(world[1], Vec3(3, 0, 10));
    std::vector<EffectVertex> v;
    EffectGeometry::line(*line, {3, 10, 5}, v);
    ASSERT_EQ(v.size(), 6u);
    EXPECT_NEAR(glm::length(v[0].position - v[1].position), 0.2f, 1e-4f);
    EXPECT_NEAR(glm::length(v[4].position - v[5].position), 1.0f, 1e-4f);
    line->setPositionCount(1);
    v.clear();
    EffectGeometry::line(*line, {3, 10, 5}, v);
    EXPECT_TRUE(v.empty());
}

}  // namespace
