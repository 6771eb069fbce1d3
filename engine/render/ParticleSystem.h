#pragma once
// A particle emitter. It simulates without a window (stepped each frame by
// the render module's system with the seeded random source), so game code
// can read and move particles in headless runs; the renderer draws them as
// camera-facing quads.
//
// Positions are in the system's simulation space: the object's local space
// (Local) or the world (World).
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace eng {

struct Particle {
    Vec3 position{0};
    Vec3 velocity{0};
    float remainingLifetime = 0;  // 0 or less: dead, removed on the next write or step
    float startLifetime = 0;
    float size = 1;
    Color color;
};

enum class ParticleShape { Sphere, Cone };
enum class ParticleSimulationSpace { Local, World };

class ParticleSystem : public Component {
public:
    ~ParticleSystem() override;

    float duration = 5;  // seconds of one emission cycle
    bool loop = true;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor;
    Color endColor{1, 1, 1, 1};   // colour reached at the end of life, times startColor...
    bool colorOverLifetime = false;  // ...when this is set
    float endSizeMultiplier = 1;     // size at the end of life relative to the start
    float gravityModifier = 0;
    float emissionRate = 10;  // particles per second while emitting
    int burstCount = 0;       // particles at the start of each cycle
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 1;
    float shapeAngle = 25;  // cone half-angle, degrees; the cone opens along +Z
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    bool playOnAwake = true;
    int maxParticles = 1000;
    std::shared_ptr<Material> material;  // texture and tint of the quads; none: soft white
    // Cleared when a UI graphic draws the particles instead (screen-space effects).
    bool drawnInWorld = true;

    // Play, stop and clear act on the child systems too unless told otherwise.
    void play(bool withChildren = true);
    // Stops emitting; live particles finish their lives.
    void stop(bool withChildren = true);
    void clear(bool withChildren = true);
    // True from play() until stop(), or until a cycle that does not loop has
    // ended and its particles have died. Live particles may outlive it.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool isStopped() const { return !playing_; }
    bool isAlive() const { return playing_ || !particles_.empty(); }
    float time() const { return time_; }

    // Emits now, whether playing or not.
    void emit(int count);
    int particleCount() const { return int(particles_.size()); }
    // Copies the live particles into out (resized); answers how many.
    int getParticles(std::vector<Particle>& out) const;
    // Replaces the particles with the first `count` of these (all when
    // negative); those with no remaining lifetime are dropped at once.
    void setParticles(const std::vector<Particle>& in, int count = -1);
    const std::vector<Particle>& particles() const { return particles_; }

    // One step of dt seconds: emission, motion, ageing.
    void simulate(float dt);

    // Gravity particles fall with, times gravityModifier.
    static Vec3 gravity;
    static const std::vector<ParticleSystem*>& all();

    // Plays when enabled if playOnAwake is set.
    void onEnable() override;
    void onDisable() override;

private:
    void emitOne();
    template <class F> void forEach(bool withChildren, F&& f);
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float time_ = 0;
    float emitDebt_ = 0;
};

}  // namespace eng

ENG_ENUM_NAMES(eng::ParticleShape, "Sphere", "Cone")
ENG_ENUM_NAMES(eng::ParticleSimulationSpace, "Local", "World")
