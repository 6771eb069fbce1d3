// Pooled copies: a released copy is taken again for the next request of its
// template and parent, and comes back as a new copy would (pose, last among
// its siblings, last in the update order, started again, not awoken again);
// a release left over from an earlier life never cuts a later one short.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecorderComponents.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "support/EngineTest.h"

namespace test {

// Writes its label into the frame's update order.
std::vector<std::string>& updateOrder() {
    // One list is shared by the whole test program and outlives each test, so the fixture empties
    // it in SetUp; a test that checks the order also clears it just before the frame it looks at.
    static std::vector<std::string> order;
    return order;
}
class OrderProbe : public eng::Component {
public:
    // The default "p" would show up in the order if a copy did not carry its template's label; the
    // tests expect "spark" from copies.
    std::string label = "p";
    void update() override { updateOrder().push_back(label); }
};
ENG_COMPONENT(OrderProbe) { t.field("label", &OrderProbe::label); }

}  // namespace test

namespace {

using eng::ObjectPool;
using test::journal;
using test::OrderProbe;
using test::updateOrder;

// Keeps one template and one parent, so that plain take() calls all ask for the same template and
// parent and may be served by the same released copy.
class Pool : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        journal().clear();
        updateOrder().clear();
        templ_ = eng::World::get().createAsset("Spark");
        templ_->addComponent<test::Recorder>()->label = "spark";
        templ_->addComponent<OrderProbe>()->label = "spark";
        parent_ = eng::createObject("Effects");
    }
    // Without arguments the copy is asked for at the origin under "Effects"; a null parent means
    // parent_, which must therefore still be alive at the call.
    eng::GameObject* take(eng::Vec3 at = eng::Vec3(0), eng::Transform* parent = nullptr) {
        return ObjectPool::take(*templ_, at, eng::Quat(1, 0, 0, 0), parent ? parent : &parent_->transform());
    }
    // Counts whole entries only: "start spark" does not match an entry with a longer label.
    int count(const std::string& entry) const { return int(std::count(journal().begin(), journal().end(), entry)); }
    eng::GameObject* templ_ = nullptr;
    eng::GameObject* parent_ = nullptr;
};

TEST_F(Pool, AReleasedCopyComesBackAsANewCopyWould) {
    eng::GameObject* first = take({1, 0, 0});
    ASSERT_NE(first, nullptr);
    // Created after the copy, the sibling stands behind it among the children and in the update
    // order. Without it, a copy that kept its old place would still be last and the checks below
    // would prove nothing.
    eng::GameObject* sibling = eng::createObject("Sibling", &parent_->transform());
    sibling->addComponent<OrderProbe>()->label = "sibling";
    frames(1);
    // Due at 0.5 s: after 0.4 s the copy must still be active, after 0.4 + 0.2 = 0.6 s it must
    // not.
    ObjectPool::release(*first, 0.5f);
    seconds(0.4f);
    EXPECT_TRUE(first->activeSelf()) << "still in play before its time";
    seconds(0.2f);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_TRUE(first->alive()) << "kept, not destroyed";

    // Drops the first life's entries, so the counts below speak of the second life alone.
    journal().clear();
    eng::GameObject* again = take({0, 5, 0});
    EXPECT_EQ(again, first) << "the released copy is taken again";
    EXPECT_EQ(again->transform().position(), eng::Vec3(0, 5, 0));
    EXPECT_EQ(parent_->transform().child(parent_->transform().childCount() - 1), &again->transform())
        << "last among its siblings, as a new copy";
    EXPECT_EQ(count("awake spark"), 0) << "not awoken twice";
    EXPECT_EQ(count("enable spark"), 1);
    updateOrder().clear();
    frames(1);
    EXPECT_EQ(count("start spark"), 1) << "started again";
    EXPECT_EQ(updateOrder(), (std::vector<std::string>{"sibling", "spark"})) << "last in the update order";
    EXPECT_EQ(ObjectPool::size(), 1u);
}

TEST_F(Pool, CopiesInPlayAreNotTakenAndEachTemplateAndParentKeepsItsOwn) {
    eng::GameObject* a = take();
    eng::GameObject* b = take();
    EXPECT_NE(a, b) << "a copy in play is not handed out again";
    eng::GameObject* otherParent = eng::createObject("Other");
    // Even a delay of 0 is only checked after a frame has run.
    ObjectPool::release(*a, 0);
    frames(1);
    ASSERT_FALSE(a->activeSelf());
    eng::GameObject* elsewhere = take({}, &otherParent->transform());
    EXPECT_NE(elsewhere, a) << "a copy under another parent is a new one";
    eng::GameObject* otherTempl = eng::World::get().createAsset("Smoke");
    eng::GameObject* smoke = ObjectPool::take(*otherTempl, {}, eng::Quat(1, 0, 0, 0), &parent_->transform());
    EXPECT_NE(smoke, a) << "a copy of another template is a new one";
    EXPECT_EQ(take(), a);
    // The four are a, b, elsewhere and smoke. Taking a again added none, and copies in play are
    // counted too.
    EXPECT_EQ(ObjectPool::size(), 4u);
}

TEST_F(Pool, AReleaseFromAnEarlierLifeDoesNotEndTheNextOne) {
    eng::GameObject* copy = take();
    // The copy ends at 0.2 s and is taken again at 0.3 s. The release due at 1.0 s would then fall
    // 0.7 s into the second life, which the one-second wait below runs past.
    ObjectPool::release(*copy, 1.0f);  // its lifetime
    ObjectPool::release(*copy, 0.2f);  // cut short
    seconds(0.3f);
    ASSERT_FALSE(copy->activeSelf());
    ASSERT_EQ(take(), copy);
    seconds(1.0f);  // past the first life's one second
    EXPECT_TRUE(copy->activeSelf());
    ObjectPool::release(*copy, 0.5f);
    seconds(0.6f);
    EXPECT_FALSE(copy->activeSelf()) << "the new life's own release still holds";
}

TEST_F(Pool, AnObjectNotFromThePoolIsDestroyedOnRelease) {
    eng::GameObject* plain = eng::instantiate(*templ_, &parent_->transform());
    // The object is gone after the release, so it is watched through a Ref, which turns false, and
    // not through the plain pointer.
    eng::Ref<eng::GameObject> ref(plain);
    ObjectPool::release(*plain, 0.25f);
    seconds(0.2f);
    EXPECT_TRUE(ref);
    seconds(0.1f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ObjectPool::size(), 0u);
}

TEST_F(Pool, DestroyedCopiesAreForgotten) {
    eng::GameObject* a = take();
    eng::GameObject* b = take();
    // One copy waits and the other is in play when the parent goes, so both kinds have to be
    // forgotten.
    ObjectPool::release(*a, 0);
    frames(1);
    eng::destroy(parent_);  // takes both copies with it, as a scene unload does
    frames(1);
    EXPECT_EQ(ObjectPool::size(), 0u);
    // take() reads parent_, which was just destroyed, so it needs a new object before the next
    // call.
    parent_ = eng::createObject("Effects2");
    eng::GameObject* fresh = take();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->activeInHierarchy());
    EXPECT_EQ(ObjectPool::size(), 1u);
    (void)b;
}

}  // namespace
