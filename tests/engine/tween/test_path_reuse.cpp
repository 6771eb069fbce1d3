// A path tween that is over can be set up again for the next run of a route:
// it then moves its object exactly as a new tween would, and it is only
// taken again once the tween system has let go of it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/ContentLoader.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "support/EngineTest.h"

namespace {

struct Pose {
    eng::Vec3 position;
    eng::Quat rotation;
};

class PathReuse : public test::EngineTest {
protected:
    // The poses of two objects, frame by frame, until both their tweens end (or 10 s).
    std::vector<std::pair<Pose, Pose>> runBoth(eng::Transform& a, const eng::PathTweener& ta, eng::Transform& b,
                                               const eng::PathTweener& tb) {
        std::vector<std::pair<Pose, Pose>> poses;
        for (int i = 0; i < 600 && (ta.isActive() || tb.isActive()); ++i) {
            frames(1);
            poses.push_back({{a.position(), a.rotation()}, {b.position(), b.rotation()}});
        }
        frames(1);  // the system lets go of the finished tweens
        return poses;
    }
};

struct RouteCase {
    const char* label;
    std::vector<eng::Vec3> points;
    float speed;
    eng::PathOptions options;
};

eng::PathOptions opts(bool closed, float lookAhead, int subdivisions, bool local) {
    eng::PathOptions o;
    o.closed = closed;
    o.lookAhead = lookAhead;
    o.subdivisionsPerSegment = subdivisions;
    o.local = local;
    return o;
}

TEST_F(PathReuse, ATweenTakenAgainMovesItsObjectAsANewTweenWould) {
    const std::vector<RouteCase> cases = {
        {"open route facing ahead", {{0, 0, 10}, {5, 0, 20}, {5, 0, 30}}, 12.0f, opts(false, 0.05f, 10, false)},
        {"closed loop, not turning", {{10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, 20.0f, opts(true, -1, 4, false)},
        {"local points under a turned parent", {{0, 0, 5}, {3, 1, 9}}, 6.0f, opts(false, 0.1f, 10, true)},
        {"a single point", {{4, 0, 4}}, 8.0f, opts(false, 0.05f, 10, false)},
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.label);
        eng::GameObject* parent = eng::createObject("street");
        parent->transform().setPositionAndRotation({3, 0, -2}, glm::angleAxis(0.7f, eng::Vec3(0, 1, 0)));
        // The same route driven by a new tween and by one from an earlier, different route.
        eng::Transform& fresh = eng::createObject("fresh", &parent->transform())->transform();
        eng::Transform& again = eng::createObject("again", &parent->transform())->transform();
        int freshDone = 0, againDone = 0, earlierDone = 0;
        auto earlier = eng::Tweens::pathAtSpeed(again, {{-5, 0, 0}, {-9, 2, 1}}, 30.0f, opts(true, 0.2f, 3, false));
        earlier->setDelay(0.1f).setLoops(2, eng::LoopType::Yoyo).setEase(eng::Ease::OutQuad);
        earlier->onComplete([&] { ++earlierDone; });
        runBoth(again, *earlier, again, *earlier);
        ASSERT_EQ(earlierDone, 1);
        ASSERT_TRUE(earlier->canStartOver());
        fresh.setLocalPosition({1, 0, 1});
        again.setLocalPosition({1, 0, 1});
        again.setLocalRotation(eng::Quat(1, 0, 0, 0));

        auto tweenNew = eng::Tweens::pathAtSpeed(fresh, c.points, c.speed, c.options);
        auto tweenAgain = eng::Tweens::pathAtSpeed(earlier, again, c.points, c.speed, c.options);
        EXPECT_EQ(tweenAgain, earlier) << "the finished tween is the one taken again";
        EXPECT_FLOAT_EQ(tweenAgain->duration(), tweenNew->duration());
        EXPECT_EQ(tweenAgain->delay(), 0.0f);
        EXPECT_EQ(tweenAgain->loops(), 1);
        tweenNew->onComplete([&] { ++freshDone; });
        tweenAgain->onComplete([&] { ++againDone; });
        const auto poses = runBoth(fresh, *tweenNew, again, *tweenAgain);
        EXPECT_EQ(earlierDone, 1) << "the earlier run's callback is gone";
        EXPECT_EQ(freshDone, 1);
        EXPECT_EQ(againDone, 1);
        EXPECT_FALSE(tweenNew->isActive());
        EXPECT_FALSE(tweenAgain->isActive());
        ASSERT_GT(poses.size(), 2u);
        for (size_t i = 0; i < poses.size(); ++i) {
            EXPECT_EQ(poses[i].first.position, poses[i].second.position) << "frame " << i;
            EXPECT_EQ(poses[i].first.rotation, poses[i].second.rotation) << "frame " << i;
        }
        eng::destroyImmediate(parent);
    }
}

TEST_F(PathReuse, ATweenStillRunningOrStillListedIsNotTakenAgain) {
    eng::Transform& car = eng::createObject("car")->transform();
    const std::vector<eng::Vec3> route = {{0, 0, 10}};
    auto running = eng::Tweens::pathAtSpeed(car, route, 10.0f);
    EXPECT_FALSE(running->canStartOver()) << "running";
    EXPECT_NE(eng::Tweens::pathAtSpeed(running, car, route, 10.0f), running);

    // Killed this frame: over, but the system still holds it until its next pass.
    auto killed = eng::Tweens::pathAtSpeed(car, route, 10.0f);
    frames(1);
    killed->kill();
    EXPECT_FALSE(killed->canStartOver()) << "killed but still listed";
    auto other = eng::Tweens::pathAtSpeed(killed, car, route, 10.0f);
    EXPECT_NE(other, killed);
    frames(1);
    EXPECT_TRUE(killed->canStartOver());

    // Taken again inside its own completion: it is still finishing, so a new one comes.
    eng::Transform& bus = eng::createObject("bus")->transform();
    std::shared_ptr<eng::PathTweener> first = eng::Tweens::pathAtSpeed(bus, {{0, 0, 1}}, 10.0f);
    std::shared_ptr<eng::PathTweener> second;
    first->onComplete([&] { second = eng::Tweens::pathAtSpeed(first, bus, {{0, 0, 2}}, 10.0f); });
    seconds(0.5f);
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    seconds(0.5f);
    EXPECT_NEAR(bus.position().z, 2.0f, 1e-3f) << "the second run drove on from where the first ended";

    // A world reset lets go of every tween.
    eng::Tweens::killAll(false);
    auto afterReset = eng::Tweens::pathAtSpeed(car, route, 10.0f);
    eng::World::get().reset();
    EXPECT_TRUE(afterReset->canStartOver());
}

}  // namespace
