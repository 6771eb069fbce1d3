/*
 * Flies bursts of particles from a source to a counter. SpawnParticlesBlast2 takes an idle system
 * from the pool, puts it at the source, emits, and starts a sequence that calls step once a frame
 * until the flight is over. What belongs to one burst lives in a Flight shared by the sequence's
 * two callbacks, so several bursts can overlap. scratch_ is common to them all, which works
 * because step fills it and writes it back before any listener runs.
 */
#include "game/props/CollectResourceFx.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

ENG_COMPONENT(CollectResourceFx) {
    t.field("originalPs", &CollectResourceFx::originalPs);
    t.field("speedMult", &CollectResourceFx::speedMult);
    t.field("destRadius", &CollectResourceFx::destRadius);
    t.field("speedCurve", &CollectResourceFx::speedCurve);
}

namespace {

// Screen pixels of a transform: a UI element's pivot, or a world point through the main camera.
eng::Vec2 screenPointOf(const eng::Transform& t) {
    if (auto* rt = dynamic_cast<const eng::RectTransform*>(&t)) return rt->screenPosition();
    if (eng::Camera* cam = eng::Camera::main()) return eng::Vec2(cam->worldToScreenPoint(t.position()));
    return eng::Vec2(0);
}

// Null for a system outside a canvas; this result chooses between screen and world handling.
eng::RectTransform* rectOf(const eng::ParticleSystem& ps) {
    return dynamic_cast<eng::RectTransform*>(&ps.transform());
}

}  // namespace

void CollectResourceFx::awake() {
    if (!originalPs) originalPs = gameObject().getComponentInChildren<eng::ParticleSystem>();
}

// The template itself is the first member of the pool, added on first use. A system is free when
// it holds no particles, so there is no busy flag to reset after a flight.
eng::ParticleSystem* CollectResourceFx::freeSystem() {
    if (systems.empty() && originalPs) systems.push_back(originalPs);
    for (auto& s : systems)
        if (s && s->particleCount() == 0) return s.get();
    if (!originalPs) return nullptr;
    // Every pooled system is busy: a copy beside the template joins the pool.
    eng::GameObject& tmpl = originalPs->gameObject();
    eng::GameObject* copy = eng::instantiate(tmpl, tmpl.transform().parent());
    auto* ps = copy ? copy->getComponent<eng::ParticleSystem>() : nullptr;
    if (!ps) return nullptr;
    // The copy must start empty, or particles it might hold would count as arrivals of the new
    // burst.
    ps->clear();
    systems.push_back(ps);
    return ps;
}

eng::Vec3 CollectResourceFx::placeOf(const eng::ParticleSystem& ps, const eng::Transform& target) const {
    if (eng::RectTransform* rt = rectOf(ps)) {
        eng::Vec2 local(0);
        rt->screenToLocal(screenPointOf(target), local);
        return eng::Vec3(local, 0);
    }
    // World simulation keeps particle positions in world space already; otherwise the target is
    // converted into the system's local space.
    if (ps.simulationSpace == eng::ParticleSimulationSpace::World) return target.position();
    return ps.transform().inverseTransformPoint(target.position());
}

void CollectResourceFx::SpawnParticlesBlast2(int count, eng::Ref<eng::Transform> from, eng::Ref<eng::Transform> to,
                                             OnDestination onDestination) {
    eng::ParticleSystem* ps = freeSystem();
    if (!ps || !from) return;
    if (eng::RectTransform* rt = rectOf(*ps)) rt->setScreenPosition(screenPointOf(*from));
    else ps->transform().setPosition(from->position());
    // Emitted after the move, so that the burst starts at the source.
    ps->emit(count);
    auto flight = std::make_shared<Flight>();
    flight->ps = ps;
    flight->to = to;
    flight->onDestination = std::move(onDestination);
    // The source's name is copied now, so the source may disappear during the flight; ps and to
    // are checked again in step.
    flight->fromName = from->gameObject().name();
    WaitForCondition([this, flight] { return step(*flight); },
                     [flight] {
                         // The counter went away mid-flight: nothing more arrives.
                         if (!flight->to && flight->ps) flight->ps->clear(false);
                     });
}

bool CollectResourceFx::step(Flight& f) {
    eng::ParticleSystem* ps = f.ps.get();
    if (!ps) return true;
    const float dt = eng::Time::deltaTime();
    f.t += dt;
    if (ps->particleCount() == 0 || !f.to) return true;
    const eng::Vec3 target = placeOf(*ps, *f.to);
    // The distance each particle is pulled this frame, in units of the simulation space.
    const float pull = speedCurve.evaluate(f.t) * speedMult * dt;
    ps->getParticles(scratch_);
    int arrivedNow = 0;
    for (eng::Particle& p : scratch_) {
        // Damps the spray: at a dt of 0.02 a particle loses 2 % of its speed this frame, so the
        // pull gradually takes over.
        p.velocity *= (1 - dt);
        eng::Vec3 d = target - p.position;
        float len = glm::length(d);
        // The pull is capped at the remaining distance, so a particle cannot overshoot: with pull
        // 0.5, a len of 2 covers a quarter of the way, and a len of 0.4 lands on the target. A len
        // of 0 is skipped to avoid dividing by zero.
        if (len > 0) p.position += d * std::min(1.0f, pull / len);
        if (glm::length(target - p.position) < destRadius) {
            p.remainingLifetime = 0;
            ++arrivedNow;
        }
    }
    ps->setParticles(scratch_);
    // Reported after the write, so a listener that looks at the system sees the particle gone.
    for (int i = 0; i < arrivedNow; ++i) {
        ++f.arrived;
        if (f.onDestination) f.onDestination(f.arrived, f.fromName);
        // The listener may have destroyed the system, so it is checked before ps is used again.
        if (!f.ps) return true;
    }
    return ps->particleCount() == 0 || !f.to;
}

void CollectResourceFx::InvokeAfterTime(std::function<void()> action, float seconds) {
    startSequence(invokeLater(std::move(action), seconds));
}

void CollectResourceFx::WaitForCondition(std::function<bool()> cond, std::function<void()> cb) {
    startSequence(waitFor(std::move(cond), std::move(cb)));
}

eng::Task CollectResourceFx::invokeLater(std::function<void()> action, float seconds) {
    co_await eng::WaitSeconds(seconds);
    if (action) action();
}

// The callables are taken by value so that the coroutine keeps its own copies across frames. cond
// is tested before the first wait, so one that already holds costs no frame.
eng::Task CollectResourceFx::waitFor(std::function<bool()> cond, std::function<void()> cb) {
    while (!cond()) co_await eng::NextFrame();
    if (cb) cb();
}
