// Particle emission, lifetime, reading and writing particles, and the stepping by the world.
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "support/EngineTest.h"

using namespace eng;

namespace {

// Runs particle systems inside a World and compares their counts, state flags and particle data
// with values worked out by hand. Tests take a quiet system from makeSystem, set the fields they
// are about, start it with play() or fill it with emit(), and usually step the World before
// reading the result. Tests that loop over cases reset the World and make a new system for each
// one, so no particles carry over.
class ParticleTest : public test::EngineTest {
protected:
    // A still, non-looping system with nothing emitted yet; played only when asked.
    ParticleSystem* makeSystem(bool playOnAwake = false, const std::string& name = "fx", Transform* parent = nullptr) {
        GameObject* go = World::get().createObject(name, parent);
        auto* ps = go->addComponent<ParticleSystem>();  // plays at once, as added components do
        // Stopping only ends emission and leaves live particles in place, so clearing is needed as
        // well to start from zero.
        ps->stop(false);
        ps->clear(false);
        ps->playOnAwake = playOnAwake;
        ps->emissionRate = 0;
        ps->startLifetime = 1;
        ps->startSpeed = 0;
        ps->loop = false;
        ps->duration = 1;
        // The stop above undid the automatic start, so a system meant to play is started again
        // here, once its settings are in place.
        if (playOnAwake) ps->play(false);
        return ps;
    }
};

TEST_F(ParticleTest, EmissionRateEmitsThatManyPerSecondWhilePlaying) {
    struct Case {
        float rate;
        float seconds;
        int expected;
    };
    const Case cases[] = {{10, 1, 10}, {30, 0.5f, 15}, {1, 0.99f, 0}, {60, 2.0f, 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << "/s for " << c.seconds << " s");
        World::get().reset();
        ParticleSystem* ps = makeSystem();
        ps->emissionRate = c.rate;
        // Lifetime and duration both outlast the longest run of 2 s, so no particle dies and
        // emission does not end: the live count equals the number emitted, such as 30 a second for
        // 0.5 s giving 15.
        ps->startLifetime = 100;
        ps->duration = 100;
        ps->play();
        // 600 frames a second keeps the test exact at whole counts.
        World::get().stepSeconds(c.seconds, 1.0f / 600);
        // The slack of one allows for a particle due right at the edge of the last step.
        EXPECT_NEAR(ps->particleCount(), c.expected, 1);
    }
}

TEST_F(ParticleTest, NothingIsEmittedUntilPlayedUnlessPlayOnAwake) {
    ParticleSystem* idle = makeSystem(false);
    idle->emissionRate = 50;
    ParticleSystem* eager = makeSystem(true);
    eager->emissionRate = 50;
    frames(30);
    EXPECT_EQ(idle->particleCount(), 0);
    EXPECT_FALSE(idle->isPlaying());
    EXPECT_GT(eager->particleCount(), 0);
    EXPECT_TRUE(eager->isPlaying());
}

TEST_F(ParticleTest, ParticlesDieAtTheEndOfTheirLifetimeAndANonLoopingSystemStops) {
    ParticleSystem* ps = makeSystem();
    ps->startLifetime = 0.5f;
    ps->burstCount = 8;
    ps->duration = 0.2f;
    ps->play();
    // The burst comes out within play() itself, before any step.
    EXPECT_EQ(ps->particleCount(), 8);
    // 0.4 s is past the 0.2 s duration but short of the 0.5 s lifetime, so emission has ended with
    // all 8 alive. The next 0.2 s takes them to 0.6 s, past their end.
    seconds(0.4f);
    EXPECT_EQ(ps->particleCount(), 8);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());  // its particles still live
    seconds(0.2f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isAlive());
}

TEST_F(ParticleTest, ALoopingSystemBurstsAgainEachCycle) {
    ParticleSystem* ps = makeSystem();
    ps->loop = true;
    ps->duration = 0.5f;
    ps->burstCount = 3;
    ps->startLifetime = 10;
    ps->play();
    // Bursts fall at 0, 0.5 and 1.0 s, giving 3 times 3 particles; the next is due at 1.5 s. The
    // long lifetime keeps the early ones in the count.
    seconds(1.26f);
    EXPECT_EQ(ps->particleCount(), 9);
    EXPECT_TRUE(ps->isEmitting());
}

TEST_F(ParticleTest, EmitWorksWhenStoppedAndRespectsMaxParticles) {
    ParticleSystem* ps = makeSystem();
    ps->maxParticles = 5;
    ps->emit(3);
    EXPECT_EQ(ps->particleCount(), 3);
    EXPECT_FALSE(ps->isPlaying());
    // Only 2 places are left under the limit of 5, so 2 of these 10 are added.
    ps->emit(10);
    EXPECT_EQ(ps->particleCount(), 5);
}

TEST_F(ParticleTest, StopKeepsLiveParticlesAndClearRemovesThem) {
    ParticleSystem* ps = makeSystem();
    ps->loop = true;
    ps->emissionRate = 100;
    ps->startLifetime = 5;
    ps->play();
    frames(10);
    int before = ps->particleCount();
    ASSERT_GT(before, 0);
    ps->stop();
    // An explicit stop ends isPlaying() at once, whereas a system that runs out its duration still
    // counts as playing until its last particle dies.
    EXPECT_FALSE(ps->isPlaying());
    frames(10);
    EXPECT_EQ(ps->particleCount(), before);
    ps->clear();
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, SetParticlesMovesThemAndDropsThoseWithNoLifeLeft) {
    ParticleSystem* ps = makeSystem();
    ps->startLifetime = 10;
    ps->emit(4);
    std::vector<Particle> parts;
    ASSERT_EQ(ps->getParticles(parts), 4);
    parts[0].position = {5, 6, 7};
    parts[1].remainingLifetime = 0;  // arrived: ends its life
    parts[2].color = {1, 0, 0, 1};
    ps->setParticles(parts);
    // The particle with no life left goes during setParticles itself, without a step. The others
    // keep their order, so the red one moves from index 2 to 1.
    EXPECT_EQ(ps->particleCount(), 3);
    std::vector<Particle> after;
    ps->getParticles(after);
    EXPECT_EQ(after[0].position, Vec3(5, 6, 7));
    EXPECT_EQ(after[1].color, Color(1, 0, 0, 1));

    // The second argument limits how many entries are taken: just the first of the four here.
    ps->setParticles(parts, 1);
    EXPECT_EQ(ps->particleCount(), 1);
    ps->setParticles({}, 0);
    EXPECT_FALSE(ps->isAlive());
}

TEST_F(ParticleTest, ParticlesMoveWithTheirVelocityAndGravity) {
    ParticleSystem* ps = makeSystem();
    ps->startLifetime = 10;
    ps->gravityModifier = 1;
    ps->simulationSpace = ParticleSimulationSpace::World;
    ps->emit(1);
    std::vector<Particle> parts;
    ps->getParticles(parts);
    parts[0].position = {0, 10, 0};
    parts[0].velocity = {2, 0, 0};
    ps->setParticles(parts);
    // The fall is 0.5 * 9.81 = 4.905, from 10 to about 5.095. Small steps matter: simple stepping
    // at 1/600 s is off by about 0.008, within the 0.02 allowed, but at 1/60 s by about 0.08.
    World::get().stepSeconds(1.0f, 1.0f / 600);
    ps->getParticles(parts);
    EXPECT_NEAR(parts[0].position.x, 2, 1e-3f);
    EXPECT_NEAR(parts[0].position.y, 10 - 0.5f * 9.81f, 0.02f);
    EXPECT_NEAR(parts[0].velocity.y, -9.81f, 1e-2f);
    EXPECT_NEAR(parts[0].remainingLifetime, 9, 1e-3f);
}

TEST_F(ParticleTest, ShapesEmitInsideTheirVolume) {
    struct Case {
        ParticleShape shape;
        float radius, angle;
    };
    for (const Case& c : {Case{ParticleShape::Sphere, 2, 0}, Case{ParticleShape::Cone, 0.5f, 25}}) {
        World::get().reset();
        ParticleSystem* ps = makeSystem();
        ps->shape = c.shape;
        ps->shapeRadius = c.radius;
        ps->shapeAngle = c.angle;
        ps->startSpeed = 3;
        ps->startLifetime = 10;
        ps->emit(200);
        // No step runs after emit(), so positions are read exactly where the particles were born.
        for (const Particle& p : ps->particles()) {
            ASSERT_NEAR(glm::length(p.velocity), 3, 1e-4f);
            ASSERT_LE(glm::length(p.position), c.radius + 1e-4f);
            if (c.shape == ParticleShape::Cone) {
                // The cone opens along +Z, and its angle is measured from that axis to the side,
                // not across the whole opening. Its particles start on a flat disc at z = 0.
                ASSERT_LE(math::angle(p.velocity, Vec3(0, 0, 1)), c.angle + 0.01f);
                ASSERT_NEAR(p.position.z, 0, 1e-6f);
            }
        }
    }
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameParticles) {
    auto run = [this] {
        World::get().reset();
        // Seeding again in each run restarts the random sequence, so both systems draw the same
        // numbers.
        Random::seed(42);
        ParticleSystem* ps = makeSystem();
        ps->shape = ParticleShape::Sphere;
        ps->loop = true;
        ps->emissionRate = 40;
        ps->play();
        frames(20);
        return ps->particles();
    };
    auto a = run();
    auto b = run();
    ASSERT_EQ(a.size(), b.size());
    // Two empty runs would match without proving anything.
    ASSERT_FALSE(a.empty());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].position, b[i].position);
}

TEST_F(ParticleTest, SimulationSpaceDecidesWhetherParticlesFollowTheEmitter) {
    for (auto space : {ParticleSimulationSpace::Local, ParticleSimulationSpace::World}) {
        World::get().reset();
        ParticleSystem* ps = makeSystem();
        ps->simulationSpace = space;
        // With no radius the particle is born exactly at the emitter, so the positions can be
        // compared without a tolerance.
        ps->shapeRadius = 0;
        ps->startLifetime = 10;
        ps->transform().setPosition({1, 0, 0});
        ps->emit(1);
        ps->transform().setPosition({10, 0, 0});
        Vec3 p = ps->particles()[0].position;
        if (space == ParticleSimulationSpace::Local) EXPECT_EQ(ps->transform().transformPoint(p), Vec3(10, 0, 0));
        else EXPECT_EQ(p, Vec3(1, 0, 0));
    }
}

TEST_F(ParticleTest, PlayAndStopReachChildSystemsUnlessAskedNotTo) {
    ParticleSystem* parent = makeSystem(false, "blast");
    ParticleSystem* child = makeSystem(false, "smoke", &parent->transform());
    parent->play(false);
    EXPECT_FALSE(child->isPlaying());
    // The parent is already playing here, and the call must still reach the child.
    parent->play();
    EXPECT_TRUE(child->isPlaying());
    parent->stop();
    EXPECT_FALSE(child->isPlaying());
}

TEST_F(ParticleTest, FrozenTimeFreezesParticles) {
    ParticleSystem* ps = makeSystem();
    ps->startLifetime = 1;
    ps->emit(5);
    Time::setTimeScale(0);
    // At normal speed 120 frames would outlast the 1 s lifetime, as the 70 frames further down do.
    frames(120);
    EXPECT_EQ(ps->particleCount(), 5);
    Time::setTimeScale(1);
    frames(70);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, ADisabledSystemIsNotStepped) {
    ParticleSystem* ps = makeSystem();
    ps->emit(3);
    ps->gameObject().setActive(false);
    // Twice the 1 s lifetime set by makeSystem, so any ageing while inactive would have removed
    // all three.
    seconds(2);
    ps->gameObject().setActive(true);
    ps->stop();
    EXPECT_EQ(ps->particleCount(), 3);
}

}  // namespace
