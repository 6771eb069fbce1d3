// Type look-ups remembered per object, the update phases a type leaves out,
// and the pose versions services read to skip transforms that did not move.
#include <map>
#include <string>
#include <vector>

#include "RecorderComponents.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "support/EngineTest.h"

using namespace eng;
using test::Recorder;

namespace {

// A second interface beside Component, reached by a cross cast.
struct Marked {
    virtual ~Marked() = default;
    int mark = 7;
};
class MarkedPart : public Component, public Marked {};
class OtherPart : public Component {};

// Counts only the phase it overrides.
class FixedOnly : public Component {
public:
    int calls = 0;
    void fixedUpdate() override { ++calls; }
};
class LateOnly : public Component {
public:
    int calls = 0;
    void lateUpdate() override { ++calls; }
};

// Writes each phase's call into a shared list; `onUpdate` runs inside its update.
class Ordered : public Component {
public:
    std::string label;
    std::vector<std::string>* calls = nullptr;
    void (*onUpdate)(Ordered&) = nullptr;
    void fixedUpdate() override { calls->push_back("f" + label); }
    void update() override {
        calls->push_back("u" + label);
        if (onUpdate) onUpdate(*this);
    }
    void lateUpdate() override { calls->push_back("l" + label); }
};
// Works only late; its empty update and fixed update drop out after one call.
class LateOrdered : public Component {
public:
    std::string label;
    std::vector<std::string>* calls = nullptr;
    void lateUpdate() override { calls->push_back("l" + label); }
};

class LookUps : public test::EngineTest {};

TEST_F(LookUps, AnswersFollowAddsAndDestroysOfComponents) {
    GameObject* go = createObject("x");
    EXPECT_EQ(go->getComponent<Recorder>(), nullptr);  // a miss, remembered
    auto* first = go->addComponent<Recorder>();
    EXPECT_EQ(go->getComponent<Recorder>(), first) << "an added component is found after a miss";
    auto* second = go->addComponent<Recorder>();
    EXPECT_EQ(go->getComponent<Recorder>(), first) << "the first of its type still wins";
    EXPECT_EQ(go->getComponent<Component>(), &go->transform()) << "a base type finds the first component";

    destroy(first);
    frames(1);
    EXPECT_EQ(go->getComponent<Recorder>(), second) << "the next one after the first is destroyed";
    destroyImmediate(second);
    EXPECT_EQ(go->getComponent<Recorder>(), nullptr);
    EXPECT_EQ(go->getComponentInParent<Recorder>(), nullptr);
}

TEST_F(LookUps, CrossCastAnswerPointsAtTheInterface) {
    GameObject* go = createObject("x");
    go->addComponent<OtherPart>();
    EXPECT_EQ(go->getComponent<Marked>(), nullptr);
    auto* part = go->addComponent<MarkedPart>();
    Marked* found = go->getComponent<Marked>();
    ASSERT_EQ(found, static_cast<Marked*>(part));
    EXPECT_EQ(found->mark, 7);
    EXPECT_EQ(go->getComponent<Marked>(), found) << "the remembered answer is the same pointer";
    EXPECT_EQ(go->getComponent<MarkedPart>(), part);
}

TEST_F(LookUps, EachObjectKeepsItsOwnAnswers) {
    GameObject* a = createObject("a");
    GameObject* b = createObject("b", &a->transform());
    auto* rb = b->addComponent<Recorder>();
    EXPECT_EQ(a->getComponent<Recorder>(), nullptr);
    EXPECT_EQ(b->getComponent<Recorder>(), rb);
    EXPECT_EQ(a->getComponentInChildren<Recorder>(), rb);
    auto* ra = a->addComponent<Recorder>();
    EXPECT_EQ(a->getComponentInChildren<Recorder>(), ra);
    EXPECT_EQ(b->getComponentInParent<Recorder>(), rb);
}

TEST_F(LookUps, ATypeIsCalledInTheUpdatePhasesItOverrides) {
    GameObject* go = createObject("x");
    auto* fixed = go->addComponent<FixedOnly>();
    auto* late = go->addComponent<LateOnly>();
    auto* both = go->addComponent<Recorder>();  // update and fixedUpdate
    const int steps = 30;
    frames(steps);
    EXPECT_EQ(late->calls, steps);
    EXPECT_EQ(both->updates, steps);
    EXPECT_GT(fixed->calls, 0);
    EXPECT_EQ(fixed->calls, both->fixedUpdates);
    // A second object of a type seen before is called as well.
    auto* late2 = createObject("y")->addComponent<LateOnly>();
    frames(3);
    EXPECT_EQ(late2->calls, 3);
    EXPECT_EQ(late->calls, steps + 3);
}

// Every phase calls in the order the components woke, whatever leaves or
// comes back during a frame: a destroy from inside an update, a pooled copy
// respawned (last in the order), a component added mid-update (called from
// the next frame on), a type that drops out of the phases it leaves empty.
TEST_F(LookUps, EveryPhaseCallsInWakeOrderAcrossDestroysRespawnsAndAdds) {
    std::vector<std::string> calls;
    std::map<std::string, GameObject*> objects;
    auto ordered = [&](const std::string& label) {
        GameObject* go = createObject(label);
        objects[label] = go;
        auto* o = go->addComponent<Ordered>();
        o->label = label;
        o->calls = &calls;
        return o;
    };
    Ordered* a = ordered("a");
    Ordered* b = ordered("b");
    ordered("c");
    GameObject* d = createObject("d");
    auto* late = d->addComponent<LateOrdered>();
    late->label = "d";
    late->calls = &calls;
    ordered("e");

    struct Step {
        const char* what;
        void (*before)(Ordered& a, Ordered& b, std::map<std::string, GameObject*>& objects);
        std::string updates, lates;
    };
    const Step steps[] = {
        {"as they woke", nullptr, "abce", "abcde"},
        {"c destroyed inside b's update",
         [](Ordered&, Ordered& b, std::map<std::string, GameObject*>&) {
             b.onUpdate = [](Ordered& self) {
                 self.onUpdate = nullptr;
                 destroyImmediate(GameObject::find("c"));
             };
         },
         "abe", "abde"},
        {"gone from then on", nullptr, "abe", "abde"},
        {"a respawned from its pool",
         [](Ordered& a, Ordered&, std::map<std::string, GameObject*>&) {
             a.gameObject().setActive(false);
             World::get().respawn(a.gameObject(), Vec3(0), Quat(1, 0, 0, 0));
         },
         "bea", "bdea"},
        {"n added during b's update",
         [](Ordered&, Ordered& b, std::map<std::string, GameObject*>&) {
             b.onUpdate = [](Ordered& self) {
                 self.onUpdate = nullptr;
                 auto* n = GameObject::find("e")->addComponent<Ordered>();
                 n->label = "n";
                 n->calls = self.calls;
             };
         },
         "bea", "bdea"},
        {"n called from the next frame, after a", nullptr, "bean", "bdean"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.before) s.before(*a, *b, objects);
        calls.clear();
        frames(1);
        std::string updates, lates, fixed;
        for (const std::string& c : calls) (c[0] == 'u' ? updates : c[0] == 'l' ? lates : fixed) += c.substr(1);
        EXPECT_EQ(updates, s.updates);
        EXPECT_EQ(lates, s.lates);
        EXPECT_EQ(fixed.find('d'), std::string::npos) << "a type without a fixed update is not called there";
    }
}

class PoseVersions : public test::EngineTest {};

TEST_F(PoseVersions, AMoveChangesTheVersionOfTheTransformAndEverythingBelow) {
    GameObject* a = createObject("a");
    GameObject* b = createObject("b", &a->transform());
    GameObject* c = createObject("c", &b->transform());
    GameObject* other = createObject("other");
    const uint64_t va = a->transform().version(), vb = b->transform().version(), vc = c->transform().version();
    const uint64_t vo = other->transform().version();
    EXPECT_NE(va, vb) << "no two transforms start alike";
    a->transform().setLocalScale({2, 2, 2});
    EXPECT_NE(a->transform().version(), va);
    EXPECT_NE(b->transform().version(), vb);
    EXPECT_NE(c->transform().version(), vc);
    EXPECT_EQ(other->transform().version(), vo);
    const uint64_t now = c->transform().version();
    (void)c->transform().position();  // reading changes nothing
    EXPECT_EQ(c->transform().version(), now);

    const uint64_t h = Transform::hierarchyVersion();
    c->transform().setParent(&other->transform());
    EXPECT_GT(Transform::hierarchyVersion(), h);
}

// A skeleton's pose set in one batch, in either order of parent and child:
// every bone ends where setting them one by one would put it.
TEST_F(PoseVersions, ABatchOfRotationsLeavesEveryBoneWhereSingleSetsWould) {
    for (bool parentFirst : {true, false}) {
        SCOPED_TRACE(parentFirst ? "parent first" : "child first");
        GameObject* root = createObject("root");
        GameObject* arm = createObject("arm", &root->transform());
        GameObject* hand = createObject("hand", &arm->transform());
        arm->transform().setLocalPosition({0, 1, 0});
        hand->transform().setLocalPosition({0, 0, 1});
        (void)hand->transform().position();  // everything clean before the batch
        const Quat qa = math::euler(0, 90, 0), qh = math::euler(90, 0, 0);
        const uint64_t before = hand->transform().version();
        const uint64_t batch = Transform::newPoseBatch();
        if (parentFirst) {
            arm->transform().setLocalRotation(qa, batch);
            hand->transform().setLocalRotation(qh, batch);
        } else {
            hand->transform().setLocalRotation(qh, batch);
            arm->transform().setLocalRotation(qa, batch);
        }
        EXPECT_NE(hand->transform().version(), before);
        const Quat want = glm::normalize(qa * qh);
        EXPECT_NEAR(std::abs(glm::dot(hand->transform().rotation(), want)), 1.0f, 1e-5f);
        const Vec3 p = hand->transform().position();
        const Vec3 expected = Vec3(0, 1, 0) + qa * Vec3(0, 0, 1);
        EXPECT_NEAR(glm::length(p - expected), 0.0f, 1e-5f);
        // A later single change still reaches the hand.
        arm->transform().setLocalRotation(Quat(1, 0, 0, 0));
        EXPECT_NEAR(glm::length(hand->transform().position() - Vec3(0, 1, 1)), 0.0f, 1e-5f);
        destroyImmediate(root);
    }
}

}  // namespace
