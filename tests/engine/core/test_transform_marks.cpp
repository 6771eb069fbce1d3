// World poses computed when read, and versions that change whenever a pose
// may have: a table of moves, reparentings, scales and reads in an order
// that leaves some subtrees dirty and unread between changes, checked
// against poses worked out from the local values and against the versions
// each reader saw last.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "support/EngineTest.h"

using namespace eng;

namespace {

// None changes nothing, so a row can consist of reads alone. BatchTurn is the one operation that
// changes two nodes.
enum class Op { None, Move, Turn, Scale, Reparent, ReparentKeepLocal, Deactivate, Activate, BatchTurn };

// One row of the table: a change, then the reads that follow it. Nodes not listed stay unread on
// purpose, because what is left dirty is the starting point of the next row.
struct Step {
    const char* what;
    Op op;
    std::string node;
    // Its meaning depends on op: a local position for Move, Euler angles for the turns, factors
    // for Scale. The other operations ignore it.
    Vec3 value{0};
    std::string parent;                // for the reparentings
    std::vector<std::string> poses;    // world poses read after the step
    std::vector<std::string> versions; // versions read after the step
};

struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};

// From the local values up the chain, without the transform's cached matrices.
Pose expectedPose(const Transform& t) {
    // Without a parent the local values are already the world pose, which ends the recursion.
    if (!t.parent()) return {t.localPosition(), t.localRotation(), t.localScale()};
    const Pose p = expectedPose(*t.parent());
    // The parent's scale applies first, then its rotation, then its position. With the root at (9,
    // 2, 3) and scaled by 2, a child at (1, 0, 0) lands on (11, 2, 3). Multiplying scales per axis
    // is enough here because the table only scales uniformly.
    return {p.position + p.rotation * (p.scale * t.localPosition()), glm::normalize(p.rotation * t.localRotation()),
            p.scale * t.localScale()};
}

// Keeps a simple model beside the real transforms: for each node the version last read and whether
// something has moved it since. The transforms must agree with that model at every read.
class TransformMarks : public test::EngineTest {
protected:
    std::map<std::string, GameObject*> objects;
    std::map<std::string, uint64_t> seen;     // the version each node showed when last read
    std::map<std::string, bool> changed;      // its pose may have changed since

    // The parent must have been made before, since objects.at throws on an unknown name. The
    // version is read after the position is set, so placing the node does not count as a change
    // later.
    void make(const std::string& name, const std::string& parent, const Vec3& at) {
        GameObject* go = createObject(name, parent.empty() ? nullptr : &objects.at(parent)->transform());
        go->transform().setLocalPosition(at);
        objects[name] = go;
        seen[name] = go->transform().version();
        changed[name] = false;
    }
    Transform& t(const std::string& name) { return objects.at(name)->transform(); }

    // A change to a node moves everything below it, so the whole subtree is marked. Objects are
    // looked up by name, which therefore has to be unique within a test.
    void markSubtree(Transform& root) {
        changed[root.gameObject().name()] = true;
        for (Transform* c : root.children()) markSubtree(*c);
    }

    // Makes the change on the real transform and then records in the model which nodes it may have
    // moved. Marking comes last, so that after a reparenting the subtree is walked as it now
    // stands.
    void apply(const Step& s) {
        if (s.op == Op::None) return;
        Transform& n = t(s.node);
        switch (s.op) {
            case Op::Move: n.setLocalPosition(s.value); break;
            case Op::Turn: n.setLocalRotation(math::euler(s.value)); break;
            case Op::Scale: n.setLocalScale(s.value); break;
            // The world pose is kept, yet the subtree is still marked below: a version must change
            // whenever the pose may have changed, even if the result is equal.
            case Op::Reparent: n.setParent(&t(s.parent), true); break;
            case Op::ReparentKeepLocal: n.setParent(&t(s.parent), false); break;
            // Switching an object off or on moves nothing, so these two return before the marking
            // and the versions must stay as they are.
            case Op::Deactivate: objects.at(s.node)->setActive(false); return;
            case Op::Activate: objects.at(s.node)->setActive(true); return;
            case Op::BatchTurn: {
                // The node and its parent in one batch, child first, as a skeleton's pose may come.
                const uint64_t batch = Transform::newPoseBatch();
                n.setLocalRotation(math::euler(s.value), batch);
                // The parent turns by half the angles, {0, 0, 15} for the row's {0, 0, 30}. Coming
                // second, it must still reach the child that was set earlier in the same batch.
                n.parent()->setLocalRotation(math::euler(s.value * 0.5f), batch);
                // Marking from the parent covers the node itself and its siblings. In the table a1
                // hangs below b by then, so b1 is expected to change as well.
                markSubtree(*n.parent());
                return;
            }
            default: break;
        }
        markSubtree(n);
    }

    void checkPose(const std::string& name) {
        SCOPED_TRACE("pose of " + name);
        const Transform& n = t(name);
        const Pose want = expectedPose(n);
        EXPECT_NEAR(glm::length(n.position() - want.position), 0.0f, 1e-4f);
        // A quaternion and its negative are the same rotation, so the dot product may come out as
        // 1 or -1, and only its size counts.
        EXPECT_NEAR(std::abs(glm::dot(n.rotation(), want.rotation)), 1.0f, 1e-5f);
        EXPECT_NEAR(glm::length(n.lossyScale() - want.scale), 0.0f, 1e-5f);
        // A point off the origin passes through position, rotation and scale together, so this
        // also checks the combined transform and not just its separate parts.
        EXPECT_NEAR(glm::length(n.transformPoint(Vec3(1, 0, 0)) -
                                (want.position + want.rotation * (want.scale * Vec3(1, 0, 0)))),
                    0.0f, 1e-4f);
    }

    // Compares with the version seen at the last read, however many changes lie between. Two moves
    // without a read need only one difference. Reading then makes the present version the new
    // reference.
    void checkVersion(const std::string& name) {
        SCOPED_TRACE("version of " + name);
        const uint64_t v = t(name).version();
        if (changed[name]) EXPECT_NE(v, seen[name]) << "moved since the last read, same version";
        else EXPECT_EQ(v, seen[name]) << "nothing moved it, a new version";
        seen[name] = v;
        changed[name] = false;
    }
};

TEST_F(TransformMarks, ReadsAfterEveryKindOfChangeSeeTheNewPoseAndANewVersion) {
    // root -> a -> a1 -> a1x, a -> a2, root -> b -> b1
    make("root", "", {0, 0, 0});
    make("a", "root", {1, 0, 0});
    make("a1", "a", {0, 1, 0});
    make("a1x", "a1", {0, 0, 1});
    make("a2", "a", {0, 0, -1});
    make("b", "root", {-1, 0, 0});
    make("b1", "b", {0, 2, 0});

    // The order of the rows matters, because each starts from the clean and dirty nodes the
    // earlier ones left. After the first row, for example, a1x stands at (1, 2, 3) + (1, 0, 0) +
    // (0, 1, 0) + (0, 0, 1) = (2, 3, 4), but only its version has been read, not its pose.
    const std::vector<Step> steps = {
        {"a move read only by a leaf's version", Op::Move, "root", {1, 2, 3}, "", {}, {"a1x"}},
        {"a turn in the middle", Op::Turn, "a", {0, 90, 0}, "", {"a2"}, {"a1x"}},
        {"a move after a sibling's pose was read", Op::Move, "root", {2, 2, 3}, "", {"a1x"}, {}},
        {"nothing moved", Op::None, "", {}, "", {}, {"a1x", "a2", "b1"}},
        {"a move after the leaves' versions were read", Op::Move, "root", {3, 2, 3}, "", {}, {"b1", "a1x"}},
        {"two moves with no read between", Op::Move, "root", {4, 2, 3}, "", {}, {}},
        {"", Op::Move, "root", {5, 2, 3}, "", {}, {"a1x"}},
        {"a move leaving everything dirty", Op::Move, "root", {6, 2, 3}, "", {}, {}},
        {"a leaf's version read under dirty parents", Op::None, "", {}, "", {}, {"a1x"}},
        {"a move after that read reaches the leaf", Op::Move, "root", {7, 2, 3}, "", {}, {"a1x"}},
        {"a move with the leaf's pose read", Op::Move, "root", {8, 2, 3}, "", {"a1x"}, {}},
        {"a turn below a clean parent", Op::Turn, "a1", {90, 0, 0}, "", {}, {}},
        {"a move over the clean parent and the dirty turn", Op::Move, "root", {9, 2, 3}, "", {"a1x", "a"}, {"a1x"}},
        {"a scale at the top", Op::Scale, "root", {2, 2, 2}, "", {"b1", "a1x"}, {"b1"}},
        {"a branch moved keeping its world pose", Op::Reparent, "a1", {}, "b", {"a1x", "a1"}, {"a1x", "a2"}},
        {"a leaf moved keeping its local pose", Op::ReparentKeepLocal, "a1x", {}, "root", {"a1x"}, {"a1x"}},
        {"a branch switched off", Op::Deactivate, "b", {}, "", {}, {}},
        {"a move over the inactive branch", Op::Move, "root", {0, 5, 0}, "", {"b1", "a1"}, {"b1"}},
        {"the branch switched on again", Op::Activate, "b", {}, "", {"b1"}, {"b1"}},
        {"a skeleton's batch, child before parent", Op::BatchTurn, "a1", {0, 0, 30}, "", {"a1"}, {"a1", "b1"}},
        {"a move after the batch", Op::Move, "b", {-2, 0, 0}, "", {"a1"}, {"a1"}},
    };
    const std::vector<std::string> all = {"root", "a", "a1", "a1x", "a2", "b", "b1"};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        apply(s);
        // Poses are read before versions, so a row that lists a node in both also checks that
        // working out the pose does not hide the change from its version.
        for (const std::string& n : s.poses) checkPose(n);
        for (const std::string& n : s.versions) checkVersion(n);
    }
    // A last pass over all nodes reaches those that several rows left unread, so a change lost
    // along the way still shows.
    for (const std::string& n : all) {
        checkPose(n);
        checkVersion(n);
    }
}

// Setting what a transform already holds moves nothing: its version and its
// subtree's stay. A value with other bits (-0 for 0) is a change.
TEST_F(TransformMarks, SettingTheHeldValueIsNoChange) {
    GameObject* root = createObject("root");
    GameObject* leaf = createObject("leaf", &root->transform());
    // Position, rotation and scale are all set away from their defaults, so the cases below set
    // held values that are not simply the initial ones.
    root->transform().setLocalPosition({1, 2, 3});
    root->transform().setLocalRotation(math::euler(10, 20, 30));
    root->transform().setLocalScale({2, 2, 2});
    leaf->transform().setLocalPosition({0, 0, 0});
    // Read after the setup, so only what the cases do can make a difference. The leaf is watched
    // as well because a change to its parent would reach it.
    const uint64_t rootVersion = root->transform().version(), leafVersion = leaf->transform().version();
    // This count belongs to the class and not to one transform, so it would also show a scale
    // change reported for some other object.
    const uint64_t scales = Transform::scaleVersion();

    struct Case {
        const char* what;
        void (*set)(Transform&);
        bool changes;
    };
    const Case cases[] = {
        {"the same position", [](Transform& t) { t.setLocalPosition(t.localPosition()); }, false},
        {"the same rotation", [](Transform& t) { t.setLocalRotation(t.localRotation()); }, false},
        {"the same scale", [](Transform& t) { t.setLocalScale(t.localScale()); }, false},
        {"the same pose in a batch", [](Transform& t) { t.setLocalRotation(t.localRotation(), Transform::newPoseBatch()); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set(root->transform());
        EXPECT_EQ(root->transform().version(), rootVersion);
        EXPECT_EQ(leaf->transform().version(), leafVersion);
    }
    EXPECT_EQ(Transform::scaleVersion(), scales);

    // -0 and 0 compare equal as floats, so an ordinary comparison would drop this write. The sign
    // bit checked below shows that the new value was really stored.
    leaf->transform().setLocalPosition({-0.0f, 0, 0});
    EXPECT_NE(leaf->transform().version(), leafVersion) << "-0 is not the 0 held";
    EXPECT_TRUE(std::signbit(leaf->transform().localPosition().x));
    root->transform().setLocalPosition({1, 2, 4});
    EXPECT_NE(root->transform().version(), rootVersion);
    // The leaf's offset is zero, so the root's rotation and scale add nothing and the leaf must
    // stand exactly where the root now is.
    EXPECT_NEAR(glm::length(leaf->transform().position() - Vec3(1, 2, 4)), 0.0f, 1e-5f);
}

}  // namespace
