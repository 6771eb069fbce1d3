/*
 * Runs particle emitters on the CPU. Enabling a system lists it for all() and may start it; from
 * then on simulate() carries it forward, first ageing and moving the live particles, then emitting
 * new ones. Bursts, the steady rate and direct calls share emit(), which holds the count under
 * maxParticles. Two flags steer a system: emitting_ ends with the cycle or a stop, while playing_
 * can last until the final particle dies.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/ComponentList.h"

namespace eng {

Vec3 ParticleSystem::gravity{0, -9.81f, 0};

// The list holds plain pointers, so a destroyed system must not stay in it.
ParticleSystem::~ParticleSystem() { ComponentList<ParticleSystem>::remove(this); }

void ParticleSystem::onEnable() {
    ComponentList<ParticleSystem>::add(this);
    // Room for a cycle's particles now, not at the first shot's flash.
    if (particles_.capacity() == 0) {
        const float most = float(std::max(maxParticles, 1));
        // Room for two bursts plus what the rate yields in one lifetime: the defaults give 0 + 10
        // * 5 + 1 = 51, far below the cap of 1000.
        float expected = float(std::max(burstCount, 0)) * 2 +
                         std::ceil(std::max(emissionRate, 0.0f) * std::max(startLifetime, 0.0f)) + 1;
        if (!(expected <= most)) expected = most;  // also a rate or lifetime that is not a number
        particles_.reserve(size_t(expected));
    }
    // Without children, since each child system decides by its own playOnAwake when it is enabled.
    if (playOnAwake) play(false);
}

void ParticleSystem::onDisable() { ComponentList<ParticleSystem>::remove(this); }

const std::vector<ParticleSystem*>& ParticleSystem::all() { return ComponentList<ParticleSystem>::items(); }

template <class F> void ParticleSystem::forEach(bool withChildren, F&& f) {
    f(*this);
    if (!withChildren) return;
    // One list kept for every call (a shot plays its muzzle flash this way);
    // taken out while in use, so a call inside another still works.
    static std::vector<ParticleSystem*> kept;
    std::vector<ParticleSystem*> list;
    list.swap(kept);
    gameObject().getComponentsInChildren<ParticleSystem>(list, true);
    for (ParticleSystem* ps : list)
        if (ps != this) f(*ps);
    list.clear();
    // A nested call may have left its own buffer in kept; the larger of the two survives.
    if (list.capacity() > kept.capacity()) list.swap(kept);
}

void ParticleSystem::play(bool withChildren) {
    forEach(withChildren, [](ParticleSystem& ps) {
        // A system still emitting is left alone, but one whose cycle has ended restarts even while
        // its old particles live.
        if (ps.playing_ && ps.emitting_) return;
        ps.playing_ = true;
        ps.emitting_ = true;
        ps.time_ = 0;
        ps.emitDebt_ = 0;
        ps.emit(ps.burstCount);
    });
}

void ParticleSystem::stop(bool withChildren) {
    forEach(withChildren, [](ParticleSystem& ps) {
        ps.playing_ = false;
        ps.emitting_ = false;
    });
}

void ParticleSystem::clear(bool withChildren) {
    forEach(withChildren, [](ParticleSystem& ps) { ps.particles_.clear(); });
}

void ParticleSystem::emit(int count) {
    for (int i = 0; i < count && int(particles_.size()) < std::max(0, maxParticles); ++i) emitOne();
}

namespace {
Vec3 randomUnitVector() {
    // Uniform on the sphere: height uniform in [-1, 1], angle uniform.
    float z = Random::range(-1.0f, 1.0f);
    float a = Random::range(0.0f, 2 * math::kPi);
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}
}  // namespace

void ParticleSystem::emitOne() {
    Vec3 pos(0), dir(0, 0, 1);
    if (shape == ParticleShape::Sphere) {
        dir = randomUnitVector();
        // The cube root spreads points evenly through the volume: a random 0.125 lands at half the
        // radius, which encloses an eighth of the ball.
        pos = dir * (shapeRadius * std::cbrt(Random::value()));
    } else {
        // A point on the base disc; the direction leans out with the distance from the axis.
        float a = Random::range(0.0f, 2 * math::kPi);
        // The square root does the same for the disc's area: 0.25 lands at half the radius.
        float r = std::sqrt(Random::value());
        Vec2 onDisc(std::cos(a) * r, std::sin(a) * r);
        pos = Vec3(onDisc * shapeRadius, 0);
        // Stopping at 89 degrees keeps the tangent finite. At 25 it is about 0.47, so a rim
        // particle leaves 25 degrees off the axis and a central one goes straight.
        float lean = std::tan(std::clamp(shapeAngle, 0.0f, 89.0f) * math::kDeg2Rad);
        dir = glm::normalize(Vec3(onDisc * lean, 1));
    }
    Particle p;
    p.velocity = dir * startSpeed;
    p.position = pos;
    if (simulationSpace == ParticleSimulationSpace::World) {
        // Position and rotation are applied once, at birth, so later movement of the object does
        // not drag world-space particles along. Its scale is not applied.
        Quat q = transform().rotation();
        p.position = transform().position() + q * pos;
        p.velocity = q * p.velocity;
    }
    p.startLifetime = std::max(startLifetime, 0.0f);
    p.remainingLifetime = p.startLifetime;
    p.size = startSize;
    p.color = startColor;
    if (p.remainingLifetime > 0) particles_.push_back(p);
}

void ParticleSystem::simulate(float dt) {
    if (dt <= 0) return;
    Vec3 fall = gravity * gravityModifier * dt;
    // Gravity is given in world axes, so it is turned into the object's frame to match local
    // velocities.
    if (simulationSpace == ParticleSimulationSpace::Local)
        fall = glm::inverse(transform().rotation()) * fall;
    // Survivors are packed towards the front in their old order; keep never passes the particle
    // being read, so nothing unread is overwritten.
    size_t keep = 0;
    for (Particle& p : particles_) {
        p.remainingLifetime -= dt;
        if (p.remainingLifetime <= 0) continue;
        p.velocity += fall;
        p.position += p.velocity * dt;
        particles_[keep++] = p;
    }
    particles_.resize(keep);

    // Emission follows motion, so newborn particles are first moved and aged in the next step.
    if (emitting_) {
        time_ += dt;
        float cycle = std::max(duration, 1e-3f);
        // Only the part of the step inside the cycle emits when it does not loop.
        float emitTime = dt;
        // With a cycle of 5, a step of 0.3 from 4.9 reaches 5.2, and only 0.1 of it emits.
        if (!loop && time_ > cycle) emitTime = std::max(0.0f, dt - (time_ - cycle));
        // Fractions carry over between steps: 10 per second at 0.016 s adds 0.16, so the seventh
        // step reaches 1.12, emits one and keeps 0.12.
        emitDebt_ += std::max(0.0f, emissionRate) * emitTime;
        int n = int(emitDebt_);
        emitDebt_ -= float(n);
        emit(n);
        // A long step may wrap several cycles, each wrap firing its burst. The floor on cycle
        // above makes every pass reduce time_.
        while (time_ >= cycle) {
            if (!loop) {
                emitting_ = false;
                time_ = cycle;
                break;
            }
            time_ -= cycle;
            emit(burstCount);
        }
    }
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

int ParticleSystem::getParticles(std::vector<Particle>& out) const {
    out = particles_;
    return int(out.size());
}

void ParticleSystem::setParticles(const std::vector<Particle>& in, int count) {
    // The sign is tested before the cast, as a negative count would become a huge size_t.
    size_t n = count < 0 ? in.size() : std::min(in.size(), size_t(count));
    n = std::min(n, size_t(std::max(0, maxParticles)));
    particles_.clear();
    for (size_t i = 0; i < n; ++i)
        if (in[i].remainingLifetime > 0) particles_.push_back(in[i]);
}

// The running state and drawnInWorld have no entry here; code sets them.
ENG_COMPONENT(ParticleSystem) {
    t.field("duration", &ParticleSystem::duration);
    t.field("loop", &ParticleSystem::loop);
    t.field("startLifetime", &ParticleSystem::startLifetime);
    t.field("startSpeed", &ParticleSystem::startSpeed);
    t.field("startSize", &ParticleSystem::startSize);
    t.field("startColor", &ParticleSystem::startColor);
    t.field("endColor", &ParticleSystem::endColor);
    t.field("colorOverLifetime", &ParticleSystem::colorOverLifetime);
    t.field("endSizeMultiplier", &ParticleSystem::endSizeMultiplier);
    t.field("gravityModifier", &ParticleSystem::gravityModifier);
    t.field("emissionRate", &ParticleSystem::emissionRate);
    t.field("burstCount", &ParticleSystem::burstCount);
    t.field("shape", &ParticleSystem::shape);
    t.field("shapeRadius", &ParticleSystem::shapeRadius);
    t.field("shapeAngle", &ParticleSystem::shapeAngle);
    t.field("simulationSpace", &ParticleSystem::simulationSpace);
    t.field("playOnAwake", &ParticleSystem::playOnAwake);
    t.field("maxParticles", &ParticleSystem::maxParticles);
    t.field("material", &ParticleSystem::material);
}

}  // namespace eng
