// Trigger and collision callbacks as bodies move through the scene.
#include <algorithm>

#include "engine/physics/Physics.h"
#include "PhysicsScene.h"
#include "support/EngineTest.h"

using namespace eng;

namespace {

// Tests that need the gate call buildGate themselves; until then the pointers are null. Other
// tests set up a scene of their own on the same fixture.
class Contacts : public test::EngineTest {
protected:
    // A trigger gate at the origin and a ball moving through it along +X.
    void buildGate() {
        gate = test::box("gate", {0, 0, 0}, {1, 4, 4});
        gate->getComponent<Collider>()->isTrigger = true;
        gateLog = gate->addComponent<test::ContactLog>();
        runner = test::ball("runner", {-3, 0, 0}, 0.25f);
        // Without gravity the runner keeps its height and speed, so the times at which it enters
        // and leaves follow from its velocity alone.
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
    // At 5 m/s the runner leaves the gate at x = 0.75, about 0.75 s after the start, and is near x
    // = 3 when this ends.
    seconds(0.6f);
    EXPECT_EQ(gateLog->events, (std::vector<std::string>{"enter runner", "exit runner"}));
    EXPECT_EQ(runnerLog->events, (std::vector<std::string>{"enter gate", "exit gate"}));
    EXPECT_GT(runner->transform().position().x, 1.5f);  // a trigger pushes nothing
}

// Every contact hook with the physics step it came in.
class StepLog : public Component {
public:
    struct Entry {
        std::string what;
        int step;
    };
    std::vector<Entry> entries;
    // Counts this component's own fixedUpdate calls. The checks compare differences between
    // entries of one log, so it makes no difference whether the count goes up before or after the
    // contacts of a step are reported.
    int step = 0;
    void fixedUpdate() override { ++step; }
    void onTriggerEnter(Collider& o) override { entries.push_back({"enter " + o.gameObject().name(), step}); }
    void onTriggerStay(Collider& o) override { entries.push_back({"stay " + o.gameObject().name(), step}); }
    void onTriggerExit(Collider& o) override { entries.push_back({"exit " + o.gameObject().name(), step}); }
    void onCollisionEnter(const Collision& c) override { entries.push_back({"hit " + c.gameObject->name(), step}); }
    void onCollisionStay(const Collision& c) override { entries.push_back({"touch " + c.gameObject->name(), step}); }
};

// Stays come once per step strictly between the enter and the exit.
void expectStaysBetween(const std::vector<StepLog::Entry>& log, const std::string& enter, const std::string& stay,
                        const std::string& exit) {
    // An ASSERT here leaves this helper and not the calling test. It also guards the reads of
    // front() below against an empty log.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log.front().what, enter);
    int prev = log.front().step;
    // Walks the unbroken run of stays after the enter. For enter at 10, stays at 11 to 24 and exit
    // at 25, it ends with i at the exit and prev at 24. A missed step or a doubled stay breaks the
    // prev + 1 check.
    size_t i = 1;
    for (; i < log.size() && log[i].what == stay; ++i) {
        EXPECT_EQ(log[i].step, prev + 1) << "one stay per physics step";
        prev = log[i].step;
    }
    // The count includes the enter, so more than 5 means at least five stays.
    EXPECT_GT(i, 5u) << "the pair touched for several steps";
    // An empty exit name means the pair still touches when the test ends: the stays must then run
    // to the last entry.
    if (exit.empty()) {
        EXPECT_EQ(i, log.size());
        return;
    }
    // Also keeps log[i] in range when the exit never came.
    ASSERT_EQ(i + 1, log.size()) << "nothing after the exit";
    EXPECT_EQ(log[i].what, exit);
    EXPECT_EQ(log[i].step, prev + 1);
}

TEST_F(Contacts, TriggerStaysEveryStepBetweenEnterAndExitOnBothSides) {
    buildGate();
    auto* gateSteps = gate->addComponent<StepLog>();
    auto* runnerSteps = runner->addComponent<StepLog>();
    frames(1);
    runnerBody->setVelocity({5, 0, 0});
    // The overlap is 1.5 m long, which takes 0.3 s at 5 m/s: about 15 steps, far above the least
    // number of stays the helper accepts.
    seconds(1.2f);
    expectStaysBetween(gateSteps->entries, "enter runner", "stay runner", "exit runner");
    expectStaysBetween(runnerSteps->entries, "enter gate", "stay gate", "exit gate");
    EXPECT_EQ(gateLog->events, (std::vector<std::string>{"enter runner", "exit runner"}));
}

TEST_F(Contacts, ABodyAlreadyInsideATriggerEntersThenStays) {
    // A zone that starts listening late still hears who stands in it.
    GameObject* zone = test::box("zone", {0, 0, 0}, Vec3(4));
    zone->getComponent<Collider>()->isTrigger = true;
    auto* log = zone->addComponent<StepLog>();
    GameObject* walker = test::box("walker", {0, 0, 0}, {0.5f, 1.8f, 0.5f});
    // Kinematic, so that gravity doesn't carry the walker out of the zone. It overlaps from the
    // first step without having moved in, and must still be reported as an enter before the stays.
    test::body(walker)->isKinematic = true;
    seconds(0.5f);
    expectStaysBetween(log->entries, "enter walker", "stay walker", "");
}

TEST_F(Contacts, RestingBodyTouchesTheFloorEveryStepAfterItsHit) {
    GameObject* floor = test::box("floor", {0, -0.5f, 0}, {10, 1, 10});
    auto* floorSteps = floor->addComponent<StepLog>();
    GameObject* rock = test::ball("rock", {0, 0.6f, 0});
    test::body(rock);
    auto* rockSteps = rock->addComponent<StepLog>();
    // The rock drops 0.1 m, lands within the first few steps and has the rest of the second to
    // touch. A bounce would leave a gap or a second hit in the log, and either one fails the
    // helper's check.
    seconds(1.0f);
    expectStaysBetween(rockSteps->entries, "hit floor", "touch floor", "");
    expectStaysBetween(floorSteps->entries, "hit rock", "touch rock", "");
}

TEST_F(Contacts, ABodyAsleepOnTheFloorTouchesNothingUntilSomethingWakesIt) {
    GameObject* floor = test::box("floor", {0, -0.5f, 0}, {10, 1, 10});
    auto* floorSteps = floor->addComponent<StepLog>();
    GameObject* rock = test::ball("rock", {0, 0.6f, 0});
    Rigidbody* body = test::body(rock);
    auto* rockSteps = rock->addComponent<StepLog>();
    seconds(4.0f);
    ASSERT_TRUE(body->isSleeping()) << "two seconds at rest put it to sleep";
    // The counts are taken once the rock sleeps. Another second must add nothing on either side,
    // neither stays nor a new hit.
    const size_t rockHeard = rockSteps->entries.size(), floorHeard = floorSteps->entries.size();
    seconds(1.0f);
    EXPECT_EQ(rockSteps->entries.size(), rockHeard);
    EXPECT_EQ(floorSteps->entries.size(), floorHeard);

    body->addForce({0, 0, 0.5f}, ForceMode::VelocityChange);
    seconds(0.2f);
    EXPECT_FALSE(body->isSleeping());
    ASSERT_GT(rockSteps->entries.size(), rockHeard);
    // Looks at the latest entry alone, so the test doesn't say which report comes first after
    // waking.
    EXPECT_EQ(rockSteps->entries.back().what, "touch floor") << "rolling, it touches the floor again";
}

TEST_F(Contacts, ListenerMayDestroyTheOtherObjectWhileItStays) {
    class Shredder : public Component {
    public:
        int stays = 0;
        void onTriggerStay(Collider& other) override {
            ++stays;
            // Destroys the other object while physics is still reporting the stays. The rest of
            // the report has to cope with a pair that vanishes under it.
            destroyImmediate(&other.gameObject());
        }
    };
    GameObject* zone = test::box("zone", {0, 0, 0}, Vec3(4));
    zone->getComponent<Collider>()->isTrigger = true;
    auto* shredder = zone->addComponent<Shredder>();
    for (const char* name : {"a", "b"}) test::body(test::box(name, {0, 0, 0}, Vec3(0.5f)))->isKinematic = true;
    seconds(0.2f);
    // Two boxes, one stay each. A box that outlived its first stay would be reported again on the
    // following steps and push the count above 2.
    EXPECT_EQ(shredder->stays, 2);
    EXPECT_EQ(GameObject::find("a"), nullptr);
    EXPECT_EQ(GameObject::find("b"), nullptr);
}

TEST_F(Contacts, IgnoredLayersNeverMeet) {
    buildGate();
    runner->setLayer(12);
    Physics::ignoreLayerCollision(12, 0);
    // Asked with the layers the other way round: the setting belongs to the pair and not to an
    // order.
    EXPECT_TRUE(Physics::getIgnoreLayerCollision(0, 12));
    frames(1);
    runnerBody->setVelocity({5, 0, 0});
    seconds(1.2f);
    EXPECT_TRUE(gateLog->events.empty());
    Physics::ignoreLayerCollision(12, 0, false);
    // The first run carried the runner through the gate to about x = 3, so the way back crosses
    // the whole gate again. The log was empty until now, and one enter and one exit are all it may
    // hold.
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
    // The kinematic body is what makes this pair report at all: two colliders without a body stay
    // silent, even when one is a trigger.
    test::body(walker)->isKinematic = true;
    // Sixty moves of 0.05 take the walker from z = -3 to 0. The two overlap from about z = -0.35
    // and still do at the end, so there is an enter and no exit.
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
    // The wall reaches from x = 0 to 1 and so lies inside the zone, which ends at 1. The silence
    // comes from the missing bodies and not from a gap between the two.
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
    // Stops here if nothing was recorded, since the checks below read the first collision. These
    // are copies kept by the log, read well after the step they were made in.
    ASSERT_EQ(rockLog->collisions.size(), 1u);
    const Collision& c = rockLog->collisions[0];
    EXPECT_EQ(c.collider.get(), floor->getComponent<Collider>());
    // The floor has a collider but no body, so the rock's report names none; the floor's own
    // report names the rock's body.
    EXPECT_FALSE(c.rigidbody);
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_NEAR(c.contacts[0].normal.y, 1.0f, 1e-2f);  // from the floor towards the rock
    EXPECT_NEAR(c.contacts[0].point.y, 0.0f, 0.05f);
    // A fall of 1.5 m ends at about 5.4 m/s. Seen from the rock, the other side's velocity less
    // its own is 0 - (-5.4), hence the positive sign.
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
    // Gives the destroyed side a listener too, so physics has a report for both objects while one
    // of them is being removed.
    rock->addComponent<test::ContactLog>();
    seconds(1.0f);
    EXPECT_EQ(GameObject::find("rock"), nullptr);
    // The ray ends at y = 0.4, above the floor's top at 0. A rock still lying there would reach up
    // to y = 1 and be hit, so a miss shows that its collider went as well.
    EXPECT_FALSE(Physics::raycast({0, 5, 0}, {0, -1, 0}, 4.6f));
}

// A body whose collider sits off its object's origin keeps touching the floor
// as one contact while it slides and spins, however far from the world's origin: the
// rounding in reading its collider's place there must not make it a new body.
TEST_F(Contacts, SpinningSlidingBodyWithAnOffsetColliderHitsTheFloorOnceAnywhere) {
    // Around 2500 neighbouring float values lie about 0.00024 apart, so a place worked out from
    // the sled's pose is rounded far more coarsely there than near the origin.
    const Vec3 places[] = {{0, 0, 0}, {400, 0, -300}, {-1500, 20, 2500}};
    for (const Vec3& at : places) {
        World::get().reset();
        GameObject* floor = test::box("floor", at + Vec3(0, -0.5f, 0), {40, 1, 40});
        GameObject* sled = createObject("sled");
        sled->transform().setPosition(at + Vec3(-8, 0.01f, 0));
        sled->transform().setEulerAngles({0, 37, 0});
        auto* shape = sled->addComponent<BoxCollider>();
        shape->size = {1, 0.5f, 1};
        // The sideways offset makes the box swing round the object's origin as it spins, so its
        // place in the world changes with every turn. Its underside is level with the origin and
        // starts 0.01 above the floor.
        shape->center = {0, 0.25f, 0.3f};
        Rigidbody* body = test::body(sled, 1, true);
        // Leaves only the turn about Y free. A tipping sled could lift off and land again, and
        // that would be a real second hit.
        body->constraints = RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ;
        auto* log = sled->addComponent<StepLog>();
        frames(1);
        body->setVelocity({6, 0, 0});
        body->setAngularVelocity({0, 4, 0});  // spinning as it goes
        seconds(1.5f);
        std::vector<std::string> hits;
        // Keeps the entries that begin with "hit". Comparing the whole list below catches a second
        // hit as well as a missing one.
        for (const auto& e : log->entries)
            if (e.what.rfind("hit", 0) == 0) hits.push_back(e.what);
        EXPECT_EQ(hits, std::vector<std::string>{"hit floor"}) << "at " << at.x << ", " << at.z;
        // Starting at -8 from the place's x, the sled must have slid more than 3 m, or a single
        // hit would prove little.
        EXPECT_GT(sled->transform().position().x, at.x - 5) << "it slid";
        EXPECT_GT(log->entries.size(), 30u) << "and kept touching";
        (void)floor;
    }
}

}  // namespace

namespace {

// Each overrides one contact hook and counts its calls; the other four are
// the empty defaults, which physics stops calling once it meets them.
struct HookCount : public Component {
    int calls = 0;
};
struct OnlyTriggerEnter : HookCount {
    void onTriggerEnter(Collider&) override { ++calls; }
};
struct OnlyTriggerStay : HookCount {
    void onTriggerStay(Collider&) override { ++calls; }
};
struct OnlyTriggerExit : HookCount {
    void onTriggerExit(Collider&) override { ++calls; }
};
struct OnlyCollisionEnter : HookCount {
    void onCollisionEnter(const Collision&) override { ++calls; }
};
struct OnlyCollisionStay : HookCount {
    void onCollisionStay(const Collision&) override { ++calls; }
};
// Stands beside the counting components, so the same object holds a listener that hears something
// and one that overrides nothing.
struct NoHooks : Component {};

// Gives the listener types one common signature, so a table row can name its type as a plain
// function pointer.
template <class T> HookCount* addHook(GameObject* go) { return go->addComponent<T>(); }

}  // namespace

// Components that override one hook hear it every time though their other
// hooks are empty, beside components with no hooks at all, on either side
// of the contact; a listener added while the contact lasts hears the rest.
TEST_F(Contacts, EachHookReachesTheComponentsThatOverrideIt) {
    struct Case {
        const char* name;
        HookCount* (*add)(GameObject*);
        bool trigger;
        int least, most;  // calls over the run
    };
    // The gate overlap lasts 0.5 s, about 25 steps, so the trigger stays fall between 15 and 40.
    // The floor case runs for 1.7 s, or 85 steps, of which about 13 go by before the ball lands.
    const Case cases[] = {
        {"trigger enter", addHook<OnlyTriggerEnter>, true, 1, 1},
        {"trigger stay", addHook<OnlyTriggerStay>, true, 15, 40},
        {"trigger exit", addHook<OnlyTriggerExit>, true, 1, 1},
        {"collision enter", addHook<OnlyCollisionEnter>, false, 1, 1},
        {"collision stay", addHook<OnlyCollisionStay>, false, 40, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World::get().reset();
        GameObject* still = c.trigger ? test::box("gate", {0, 0, 0}, {1, 4, 4}) : test::box("floor", {0, -0.5f, 0}, {10, 1, 10});
        still->getComponent<Collider>()->isTrigger = c.trigger;
        GameObject* mover = test::ball("mover", c.trigger ? Vec3(-3, 0, 0) : Vec3(0, 0.6f, 0), 0.25f);
        Rigidbody* body = test::body(mover, 1, !c.trigger);
        still->addComponent<NoHooks>();
        mover->addComponent<NoHooks>();
        HookCount* onStill = c.add(still);
        HookCount* onMover = c.add(mover);
        frames(1);
        if (c.trigger) body->setVelocity({3, 0, 0});  // inside from 0.75 s to 1.25 s
        seconds(0.9f);  // inside the gate, or resting on the floor (not yet asleep)
        // Joins while the pair already touches, 0.35 s before the runner leaves the gate. It gets
        // about 17 trigger stays, and it must hear the exit although it wasn't there for the
        // enter.
        HookCount* late = c.add(still);
        seconds(0.8f);
        for (HookCount* h : {onStill, onMover}) {
            EXPECT_GE(h->calls, c.least);
            EXPECT_LE(h->calls, c.most);
        }
        // A least count above 1 picks out the two stay rows.
        if (c.least > 1) EXPECT_GT(late->calls, 5) << "a listener added during the contact hears its stays";
        if (c.name == std::string("trigger exit")) EXPECT_EQ(late->calls, 1);
    }
}

// Pairs that begin and end at different steps shift each other's places in
// the list of touching pairs: every report still names its own two objects.
TEST_F(Contacts, PairsComingAndGoingInTurnReportTheirOwnObjects) {
    GameObject* gate = test::box("gate", {0, 0, 0}, {1, 4, 20});
    gate->getComponent<Collider>()->isTrigger = true;
    auto* gateSteps = gate->addComponent<StepLog>();
    struct Runner {
        const char* name;
        float start, z, speed;
    };
    // The runners enter in the order r1, r3, r2, r4, r5, but r4 leaves before r2 and r3. Pairs
    // therefore drop out of the middle of the list and not just from its ends. They run 4 apart in
    // Z and don't meet one another.
    const Runner runners[] = {{"r1", -2, -8, 4}, {"r2", -4, -4, 6}, {"r3", -1.5f, 0, 2},
                              {"r4", -6, 4, 9},  {"r5", -3, 8, 3}};
    std::vector<StepLog*> logs;
    std::vector<Rigidbody*> bodies;
    for (const Runner& r : runners) {
        GameObject* go = test::ball(r.name, {r.start, 0, r.z}, 0.25f);
        bodies.push_back(test::body(go, 1, false));
        logs.push_back(go->addComponent<StepLog>());
    }
    frames(1);
    for (size_t i = 0; i < bodies.size(); ++i) bodies[i]->setVelocity({runners[i].speed, 0, 0});
    seconds(3.0f);
    for (size_t i = 0; i < logs.size(); ++i) {
        SCOPED_TRACE(runners[i].name);
        expectStaysBetween(logs[i]->entries, "enter gate", "stay gate", "exit gate");
        std::vector<StepLog::Entry> mine;
        // The gate hears all five runners mixed together. The name after the first space picks out
        // one runner's entries, and these must form a complete enter, stay and exit run of their
        // own.
        for (const StepLog::Entry& e : gateSteps->entries)
            if (e.what.substr(e.what.find(' ') + 1) == runners[i].name) mine.push_back(e);
        const std::string n = runners[i].name;
        expectStaysBetween(mine, "enter " + n, "stay " + n, "exit " + n);
        EXPECT_EQ(mine.size(), logs[i]->entries.size()) << "both sides heard the same steps";
    }
}

namespace {

// Checks every collision it hears: the points lie where the two objects
// meet and name this object's collider and the other one's.
class PointCheck : public Component {
public:
    int heard = 0, wrong = 0;
    std::string firstWrong;
    void onCollisionEnter(const Collision& c) override { check(c); }
    void onCollisionStay(const Collision& c) override { check(c); }
    void check(const Collision& c) {
        ++heard;
        const Collider* mine = getComponent<Collider>();
        // The higher of the two objects is the box, whichever side is listening, as the floor's
        // centre lies at y = -0.5. The points are then measured against the box's place.
        const Vec3 other = c.transform->position(), self = transform().position();
        // Boxes on the floor: the meeting is below the box, over the floor.
        const Vec3 at = self.y > other.y ? self : other;
        for (const ContactPoint& p : c.contacts) {
            const bool ok = p.thisCollider.get() == mine && p.otherCollider.get() == c.collider.get() &&
                            std::abs(p.point.x - at.x) < 0.3f && std::abs(p.point.z - at.z) < 0.3f &&
                            std::abs(p.point.y) < 0.05f;
            // The increment sits inside the condition: each bad point is counted, but only the
            // first one leaves its name.
            if (!ok && wrong++ == 0) firstWrong = c.gameObject->name();
        }
        if (c.contacts.empty() || c.contacts.size() > 4) ++wrong;
    }
};

}  // namespace

// Boxes land one after another and one is taken away while others rest:
// every report's points belong to its own pair, however the list shifts.
TEST_F(Contacts, CollisionPointsBelongToTheirOwnPairAsPairsComeAndGo) {
    GameObject* floor = test::box("floor", {0, -0.5f, 0}, {20, 1, 20});
    floor->addComponent<PointCheck>();
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 6; ++i) {
        // Neighbours stand 1.5 apart in X, far beyond the 0.3 allowed for a point, so points taken
        // from another box's pair are noticed. The rising start heights make them land one after
        // another.
        GameObject* b = test::box("box" + std::to_string(i), {float(i) * 1.5f - 4, 0.3f + 0.4f * float(i), float(i % 2)},
                                  Vec3(0.5f));
        test::body(b);
        b->addComponent<PointCheck>();
        boxes.push_back(b);
    }
    // The highest box has 2.05 m to fall and lands after about 0.65 s, so all six are down before
    // one is taken away.
    seconds(0.8f);
    destroy(boxes[2]);
    seconds(0.4f);
    // The destroyed box is left out, as its pointer must not be used after time has run on.
    for (GameObject* go : {floor, boxes[0], boxes[1], boxes[3], boxes[4], boxes[5]}) {
        SCOPED_TRACE(go->name());
        const PointCheck* check = go->getComponent<PointCheck>();
        EXPECT_GT(check->heard, 10);
        EXPECT_EQ(check->wrong, 0) << "first wrong report about " << check->firstWrong;
    }
}
