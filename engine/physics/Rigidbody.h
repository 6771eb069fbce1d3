#pragma once
// A body moved by the simulation (or, when kinematic, by its transform).
// Its shape is every collider on its object and below it, down to the next
// body. Settings are public fields, read again before each physics step and
// by every call below, so content and code may simply set them.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class btRigidBody;

namespace eng {

class PhysicsWorld;
struct BodyState;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Freeze flags, combinable.
namespace RigidbodyConstraints {
constexpr int None = 0;
constexpr int FreezePositionX = 1 << 1;
constexpr int FreezePositionY = 1 << 2;
constexpr int FreezePositionZ = 1 << 3;
constexpr int FreezeRotationX = 1 << 4;
constexpr int FreezeRotationY = 1 << 5;
constexpr int FreezeRotationZ = 1 << 6;
constexpr int FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
constexpr int FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
constexpr int FreezeAll = FreezePosition | FreezeRotation;
}  // namespace RigidbodyConstraints

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1.0f;
    float drag = 0.0f;         // per second, of linear velocity
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    int constraints = RigidbodyConstraints::None;

    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;  // radians per second
    void setAngularVelocity(const Vec3& w);
    // World position of the centre of mass.
    Vec3 worldCenterOfMass() const;
    Vec3 position() const;

    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode = ForceMode::Force);
    // Pushes away from `center`: strength `force` falling linearly to zero at
    // `radius` (measured to the nearest point of the body's colliders; a
    // radius of 0 means no fall-off), along the direction from `center`
    // lowered by `upwardsModifier` to the centre of mass.
    void addExplosionForce(float force, const Vec3& center, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    void sleep();
    void wakeUp();
    bool isSleeping() const;

    // Moves a kinematic body to follow its transform at once (queries and
    // steps do this by themselves).
    void movePosition(const Vec3& p);
    void moveRotation(const Quat& q);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void onTransformParentChanged() override;

    // Internal: the Bullet body once built (nullptr before the first step or
    // query after enabling).
    btRigidBody* bulletBody() const;

private:
    friend class PhysicsWorld;
    // Builds the body now if the world has not yet; nullptr when disabled.
    btRigidBody* prepared() const;
    std::unique_ptr<BodyState> state_;
};

}  // namespace eng
