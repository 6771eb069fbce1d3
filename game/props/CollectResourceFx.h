#pragma once
// The reward screens' coins and tokens: a burst of particles sprays out
// where a reward is won, then every particle is pulled into the counter it
// pays into, vanishes there and reports its arrival, so the screen can count
// the reward up in step. Inside a canvas (a ParticleImage on the template)
// the flight runs in screen space between UI elements; otherwise in the world.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/AnimationCurve.h"

class CollectResourceFx : public eng::Component {
public:
    // Arrivals so far in this burst (1, 2, ...) and the name of its source.
    using OnDestination = std::function<void(int, const std::string&)>;

    eng::Ref<eng::ParticleSystem> originalPs;
    std::vector<eng::Ref<eng::ParticleSystem>> systems;
    float speedMult = 1;
    float destRadius = 0.1f;
    eng::AnimationCurve speedCurve;

    void SpawnParticlesBlast2(int count, eng::Ref<eng::Transform> from, eng::Ref<eng::Transform> to,
                              OnDestination onDestination);
    void InvokeAfterTime(std::function<void()> action, float seconds);
    void WaitForCondition(std::function<bool()> cond, std::function<void()> cb);

    void awake() override;

private:
    struct Flight {
        eng::Ref<eng::ParticleSystem> ps;
        eng::Ref<eng::Transform> to;
        OnDestination onDestination;
        std::string fromName;
        float t = 0;
        int arrived = 0;
    };
    eng::ParticleSystem* freeSystem();
    // Moves the particles one frame; true when the flight is over.
    bool step(Flight& f);
    // Where a transform is, in the particle system's simulation space.
    eng::Vec3 placeOf(const eng::ParticleSystem& ps, const eng::Transform& target) const;
    eng::Task invokeLater(std::function<void()> action, float seconds);
    eng::Task waitFor(std::function<bool()> cond, std::function<void()> cb);

    std::vector<eng::Particle> scratch_;
};
