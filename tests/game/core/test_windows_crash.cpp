// Breakable glass: hits it survives, then the broken pane and the shatter effect.
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/WindowsCrash.h"
#include "support/EngineTest.h"

namespace {

// Builds a glass pane under a shop object, hits it through WindowsCrash and checks what is left of
// it. Hits first use up countToCrash; the next one swaps the mesh for the broken one, removes the
// physics components and plays a copy of the effect. The original effect object stays in the world
// as a template, which the counting of copies has to allow for.
class Glass : public test::EngineTest {
protected:
    WindowsCrash* makePane(int survives) {
        eng::GameObject* shop = eng::createObject("shop");
        eng::GameObject* pane = eng::createObject("window_front", &shop->transform());
        // No two coordinates are equal, so an effect copy placed with swapped axes or left at the
        // origin would be noticed.
        pane->transform().setPosition({2, 3, 4});
        pane->addComponent<eng::MeshRenderer>()->mesh = eng::Mesh::primitive("box");
        pane->addComponent<eng::Rigidbody>()->isKinematic = true;
        pane->addComponent<eng::MeshCollider>();
        effect_ = eng::createObject("shatter");
        effect_->addComponent<eng::ParticleSystem>();
        auto* w = pane->addComponent<WindowsCrash>();
        w->crask = eng::Mesh::primitive("quad");
        w->effect = effect_;
        w->countToCrash = survives;
        return w;
    }
    // Takes one off for the template. Call makePane first: with no particle system in the world
    // the unsigned result would wrap round to a huge number.
    size_t shatterCopies() const { return eng::findObjectsOfType<eng::ParticleSystem>().size() - 1; }
    eng::GameObject* effect_ = nullptr;
};

TEST_F(Glass, SurvivesItsHitsThenBreaks) {
    // A count of 2 means two hits leave the pane whole and the third breaks it.
    WindowsCrash* w = makePane(2);
    w->crashed();
    w->crashed();
    EXPECT_FALSE(w->isCrashed());
    EXPECT_NE(w->getComponent<eng::MeshCollider>(), nullptr);
    EXPECT_EQ(shatterCopies(), 0u);

    w->crashed();
    // The removed components and the new copy are looked at after a frame has passed.
    frames(1);
    EXPECT_TRUE(w->isCrashed());
    EXPECT_EQ(w->getComponent<eng::MeshRenderer>()->mesh, w->crask);
    EXPECT_EQ(w->getComponent<eng::Rigidbody>(), nullptr);
    EXPECT_EQ(w->getComponent<eng::MeshCollider>(), nullptr);
    ASSERT_EQ(shatterCopies(), 1u);
    auto systems = eng::findObjectsOfType<eng::ParticleSystem>();
    // The search promises no order here, so the copy is recognised by a name other than "shatter".
    eng::ParticleSystem* copy = systems[0]->gameObject().name() == "shatter" ? systems[1] : systems[0];
    EXPECT_TRUE(copy->isPlaying());
    EXPECT_EQ(copy->transform().parent(), w->transform().parent()) << "the effect sits beside the pane";
    EXPECT_NEAR(glm::length(copy->transform().position() - eng::Vec3(2, 3, 4)), 0, 1e-5);
    // 1.6 s is just past the 1.5 s life of the copy, leaving the template as the one system.
    seconds(1.6f);
    EXPECT_EQ(shatterCopies(), 0u) << "the effect goes after 1.5 s";
}

// A drive-through skips the counting: a pane that could take five hits breaks in one call, its
// count drops to 0, and isCrashed is true without a frame in between.
TEST_F(Glass, ADriveThroughBreaksAtOnce) {
    WindowsCrash* w = makePane(5);
    w->crashedDrive();
    EXPECT_TRUE(w->isCrashed());
    EXPECT_EQ(w->countToCrash, 0);
}

}  // namespace
