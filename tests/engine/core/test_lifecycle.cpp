// Hook order, activation, destruction and weak references.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "RecorderComponents.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "support/EngineTest.h"

namespace test {
// The list is made on the first call and lives for the whole run, shared by the tests; what one
// test logs stays until somebody clears it.
std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}
// The names given here are the keys that the scene JSON below uses to set the label and the buddy
// reference.
ENG_COMPONENT(Recorder) {
    t.field("label", &Recorder::label);
    t.field("buddy", &Recorder::buddy);
}
}  // namespace test

using namespace eng;
using test::journal;
using test::Recorder;

namespace {

class Lifecycle : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Cleared after the base set-up, so a test starts from an empty list whatever was logged
        // before it.
        journal().clear();
    }
    static size_t indexOf(const std::string& entry) {
        auto it = std::find(journal().begin(), journal().end(), entry);
        // An absent entry gives the largest size_t, so it sorts after everything that was found;
        // the order checks below rely on that.
        return it == journal().end() ? size_t(-1) : size_t(it - journal().begin());
    }
};

TEST_F(Lifecycle, EveryAwakeOfALoadedTreeComesBeforeAnyStart) {
    Json doc = Json::parse(R"({"objects":[
        {"name":"A","components":[{"type":"Recorder","label":"a"}],
         "children":[{"name":"B","components":[{"type":"Recorder","label":"b"}]}]},
        {"name":"C","components":[{"type":"Recorder","label":"c","buddy":"A/B"}]}]})");
    std::vector<GameObject*> roots;
    std::string err;
    ASSERT_TRUE(ContentLoader::buildScene("mem.scene.json", doc, roots, &err)) << err;
    // Building the scene runs no hook by itself; endBuild and one frame have to follow before the
    // journal holds the whole order.
    EXPECT_TRUE(journal().empty()) << "hooks must wait until the whole file is built";
    World::get().endBuild(roots);
    frames(1);
    // With max, a single absent awake turns the result into size_t(-1) and the assertion below
    // catches it. With min, that happens only if all three starts are absent; one absent start
    // fails in the loop instead, where size_t(-1) is never less than another index.
    size_t lastAwake = std::max({indexOf("awake a"), indexOf("awake b"), indexOf("awake c")});
    size_t firstStart = std::min({indexOf("start a"), indexOf("start b"), indexOf("start c")});
    ASSERT_NE(lastAwake, size_t(-1));
    ASSERT_NE(firstStart, size_t(-1));
    EXPECT_LT(lastAwake, firstStart);
    for (const char* l : {"a", "b", "c"}) {
        EXPECT_LT(indexOf(std::string("awake ") + l), indexOf(std::string("enable ") + l));
        EXPECT_LT(indexOf(std::string("start ") + l), indexOf(std::string("first-update ") + l));
    }
    // The reference was resolved against the file's own objects.
    auto* c = roots[1]->getComponent<Recorder>();
    // Roots keep the order of the file, so roots[1] is C, whose buddy was written as the path
    // "A/B".
    ASSERT_TRUE(c->buddy);
    EXPECT_EQ(c->buddy->name(), "B");
}

TEST_F(Lifecycle, InactiveObjectsAwakeOnFirstActivationAndGetNoHooks) {
    GameObject* go = createObject("sleeper");
    // Switched off before the component is added, so the Recorder does not spend a moment in an
    // active object before the frames below.
    go->setActive(false);
    auto* r = go->addComponent<Recorder>();
    frames(3);
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(r->updates, 0);
    go->setActive(true);
    // Both hooks run inside setActive, with no frame in between, and start is not yet among them.
    // The label was not set, so "r" is the Recorder's default.
    EXPECT_EQ(journal(), (std::vector<std::string>{"awake r", "enable r"}));
    frames(1);
    EXPECT_EQ(r->updates, 1);
    go->setActive(false);
    // The disable hook also runs at once, inside the call.
    EXPECT_EQ(journal().back(), "disable r");
    frames(2);
    EXPECT_EQ(r->updates, 1);
}

TEST_F(Lifecycle, DeactivatingAParentDisablesTheWholeSubtree) {
    GameObject* parent = createObject("parent");
    GameObject* child = createObject("child", &parent->transform());
    auto* r = child->addComponent<Recorder>();
    frames(1);
    parent->setActive(false);
    // A child's own flag survives its parent being switched off; only the combined state changes.
    // That is why switching the parent on again is enough to bring the child back.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    frames(2);
    EXPECT_EQ(r->updates, 1);
    parent->setActive(true);
    frames(1);
    // One update before the pause, none in the two frames during it, and one after it.
    EXPECT_EQ(r->updates, 2);
}

// Frame times are in real seconds, before the time scale is applied; the fixed step is in scaled
// seconds.
struct FixedCase {
    std::vector<float> frameTimes;
    float timeScale;
    float fixedStep;
};

class FixedSteps : public test::EngineTest, public ::testing::WithParamInterface<FixedCase> {};

// The expected count comes from a second accumulator kept beside the engine's. At scale 1 and step
// 0.02, with frames below the cap, 0.016 gives no step; adding 0.033 makes 0.049, which gives two
// steps and carries 0.009 into the next frame.
TEST_P(FixedSteps, CountMatchesTheAccumulator) {
    const auto& p = GetParam();
    Time::setTimeScale(p.timeScale);
    Time::setFixedDeltaTime(p.fixedStep);
    auto* r = createObject("r")->addComponent<Recorder>();
    double scaled = 0;
    int expected = 0;
    double acc = 0;
    for (float dt : p.frameTimes) {
        World::get().step(dt);
        // The cap is applied to the raw frame time and the scale afterwards; the other order would
        // let a slowed game take in more real time per frame.
        scaled += std::min(dt, Time::maximumDeltaTime()) * p.timeScale;
        acc += std::min(dt, Time::maximumDeltaTime()) * p.timeScale;
        // The small tolerance counts a step whose sum falls a rounding error short of the
        // boundary; without it that step would slip into the next frame.
        while (acc >= p.fixedStep - 1e-7) {
            acc -= p.fixedStep;
            ++expected;
        }
    }
    EXPECT_EQ(r->fixedUpdates, expected);
    EXPECT_NEAR(Time::time(), scaled, 1e-4);
}

// The last case stops time: nothing accumulates, so both the fixed update count and the scaled
// time must stay at zero.
INSTANTIATE_TEST_SUITE_P(Frames, FixedSteps,
                         ::testing::Values(FixedCase{{0.016f, 0.033f, 0.007f, 0.05f, 0.001f, 0.1f, 0.02f}, 1.0f, 0.02f},
                                           FixedCase{{0.016f, 0.033f, 0.007f, 0.05f, 0.001f, 0.1f, 0.02f}, 0.5f, 0.02f},
                                           FixedCase{std::vector<float>(120, 1.0f / 60.0f), 0.5f, 0.02f},
                                           FixedCase{{0.5f, 0.5f}, 1.0f, 0.02f},  // long frames are capped
                                           FixedCase{{0.01f, 0.01f, 0.01f}, 0.0f, 0.02f}));

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
    GameObject* go = createObject("doomed");
    GameObject* child = createObject("child", &go->transform());
    auto* r = go->addComponent<Recorder>();
    // These references do not keep their targets alive; they turn false once the target is gone,
    // which makes them fit to be tested after the destroy, when the raw pointers must not be
    // followed.
    Ref<GameObject> ref = go;
    Ref<GameObject> childRef = child;
    Ref<Recorder> compRef = r;
    frames(1);
    destroy(go);
    EXPECT_TRUE(ref) << "still there until the frame ends";
    EXPECT_EQ(GameObject::find("doomed"), go);
    frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_FALSE(compRef);
    EXPECT_EQ(GameObject::find("doomed"), nullptr);
    EXPECT_EQ(journal().back(), "destroy r");
}

TEST_F(Lifecycle, DestroyAfterScaledSeconds) {
    Time::setTimeScale(0.5f);
    Ref<GameObject> ref = createObject("timed");
    // The delay runs in scaled time. At half speed 1.9 real seconds are 0.95, short of the 1.0
    // asked for; another 0.2 brings the total to 1.05 and the object goes.
    destroy(ref.get(), 1.0f);
    seconds(1.9f);  // 0.95 scaled seconds
    EXPECT_TRUE(ref);
    seconds(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DestroyImmediateAndComponentDestroy) {
    GameObject* go = createObject("x");
    auto* r = go->addComponent<Recorder>();
    Ref<Recorder> rr = r;
    // Given a component, destroy removes just that one; the object stays and can still be asked
    // for its parts after the frame.
    destroy(r);
    frames(1);
    EXPECT_FALSE(rr);
    EXPECT_EQ(go->getComponent<Recorder>(), nullptr);
    Ref<GameObject> g = go;
    destroyImmediate(go);
    // Checked with no frame in between, unlike the deferred destroy above.
    EXPECT_FALSE(g);
}

TEST_F(Lifecycle, InstantiateCopiesFieldsAndRemapsInnerReferences) {
    GameObject* tmpl = createObject("Bandit");
    GameObject* hat = createObject("hat", &tmpl->transform());
    auto* r = tmpl->addComponent<Recorder>();
    r->label = "orig";
    r->buddy = hat;
    GameObject* outside = createObject("outside");
    auto* r2 = hat->addComponent<Recorder>();
    r2->label = "hat";
    r2->buddy = outside;
    // Emptied after the originals are set up, so that an "awake orig" found later can only come
    // from the copy.
    journal().clear();

    // glm's quaternion constructor takes w first, so (1, 0, 0, 0) is no rotation.
    GameObject* copy = instantiate(*tmpl, Vec3(1, 2, 3), Quat(1, 0, 0, 0));
    EXPECT_EQ(copy->name(), "Bandit(Clone)");
    EXPECT_EQ(copy->transform().position(), Vec3(1, 2, 3));
    auto* cr = copy->getComponent<Recorder>();
    ASSERT_NE(cr, nullptr);
    EXPECT_EQ(cr->label, "orig");
    EXPECT_EQ(cr->buddy.get(), copy->findChild("hat")) << "a reference inside the tree points into the copy";
    EXPECT_EQ(copy->findChild("hat")->getComponent<Recorder>()->buddy.get(), outside) << "outside stays outside";
    EXPECT_NE(std::find(journal().begin(), journal().end(), "awake orig"), journal().end()) << "awoken at once";

    journal().clear();
    GameObject* sleeping = instantiateInactive(*tmpl);
    EXPECT_FALSE(sleeping->activeSelf());
    EXPECT_TRUE(journal().empty());
}

TEST_F(Lifecycle, LookUps) {
    GameObject* canvas = createObject("Canvas");
    GameObject* frame = createObject("Fail_frame", &canvas->transform());
    GameObject* button = createObject("REVIVE_Button", &frame->transform());
    button->setTag("Player");
    auto* r = button->addComponent<Recorder>();
    // findChild takes a path relative to the object it is called on, whereas GameObject::find
    // below accepts a bare name at some depth or a path from the root.
    EXPECT_EQ(canvas->findChild("Fail_frame/REVIVE_Button"), button);
    EXPECT_EQ(canvas->findChild("Fail_frame/Nope"), nullptr);
    EXPECT_EQ(GameObject::find("REVIVE_Button"), button);
    EXPECT_EQ(GameObject::find("Canvas/Fail_frame/REVIVE_Button"), button);
    EXPECT_EQ(GameObject::findWithTag("Player"), button);
    EXPECT_EQ(canvas->getComponentInChildren<Recorder>(), r);
    EXPECT_EQ(button->getComponentInParent<Transform>(), &button->transform());
    // The frame is switched off, not the button: the button's own flag stays on, yet the look-ups
    // that skip inactive objects lose it too.
    frame->setActive(false);
    EXPECT_EQ(canvas->getComponentInChildren<Recorder>(), nullptr) << "inactive children are skipped";
    EXPECT_EQ(canvas->getComponentInChildren<Recorder>(true), r);
    EXPECT_EQ(GameObject::find("REVIVE_Button"), nullptr);
}

TEST_F(Lifecycle, TransformsFollowTheirParents) {
    GameObject* a = createObject("a");
    GameObject* b = createObject("b", &a->transform());
    b->transform().setLocalPosition({0, 0, 2});
    a->transform().setPosition({1, 0, 0});
    a->transform().setRotation(math::euler(0, 90, 0));
    Vec3 p = b->transform().position();
    // The quarter turn about y carries the child's local (0, 0, 2) to (2, 0, 0), and the parent's
    // position adds 1, giving x = 3 and z = 0.
    EXPECT_NEAR(p.x, 3, 1e-5);
    EXPECT_NEAR(p.z, 0, 1e-5);
    EXPECT_NEAR(glm::dot(b->transform().forward(), Vec3(1, 0, 0)), 1, 1e-5);

    // Reparenting keeps the world pose by default.
    b->transform().setParent(nullptr);
    EXPECT_NEAR(glm::length(b->transform().position() - p), 0, 1e-5);

    // Turning about an axis through a point moves the position with it.
    GameObject* c = createObject("c");
    c->transform().setPosition({2, 0, 0});
    c->transform().rotateAround({0, 0, 0}, {0, 1, 0}, 90);
    // A quarter turn about y through the origin takes +x to -z, hence (2, 0, 0) to (0, 0, -2).
    EXPECT_NEAR(glm::length(c->transform().position() - Vec3(0, 0, -2)), 0, 1e-5);

    c->transform().lookAt(Vec3(0, 0, 5));
    // From (0, 0, -2) the target (0, 0, 5) lies straight along +z. For two unit vectors a dot
    // product of 1 means the same direction.
    EXPECT_NEAR(glm::dot(c->transform().forward(), Vec3(0, 0, 1)), 1, 1e-5);

    // Angles go in as degrees and must come back unchanged through the quaternion.
    Vec3 e = math::eulerAngles(math::euler(30, 60, 10));
    EXPECT_NEAR(e.x, 30, 1e-3);
    EXPECT_NEAR(e.y, 60, 1e-3);
    EXPECT_NEAR(e.z, 10, 1e-3);
}

}  // namespace
