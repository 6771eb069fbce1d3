#pragma once
// The simulation behind the physics components: one Bullet world stepped
// once per fixed step. Before a step kinematic bodies and static colliders
// take their transforms' poses; after it dynamic bodies write theirs back and
// contacts are reported to the components of the objects involved.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/physics/Physics.h"

namespace eng {

class Collider;
class Rigidbody;
class CharacterJoint;

class PhysicsWorld : public System {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The running world's simulation, or nullptr while none exists.
    static PhysicsWorld* current();

    int order() const override { return -100; }
    void fixedStep(float dt) override;
    void reset() override;

    // Components join on enable and leave on disable or destruction.
    void add(Collider& c);
    void remove(Collider& c);
    void add(Rigidbody& b);
    void remove(Rigidbody& b);
    void add(CharacterJoint& j);
    void remove(CharacterJoint& j);
    // Something changed how colliders group into bodies (parents, components).
    void structureChanged();

    // Brings shapes, bodies and poses up to date with the scene now.
    void prepare();
    // Applies a body's public settings (mass, kinematic, ...) if they changed.
    void applySettings(Rigidbody& b);

    Vec3 gravity() const { return gravity_; }
    void setGravity(const Vec3& g);
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void setQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }
    void ignoreLayerCollision(int a, int b, bool ignore);
    bool layersCollide(int a, int b) const;

    std::vector<RaycastHit> raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                                    QueryTriggerInteraction triggers, bool closestOnly);
    std::vector<Collider*> overlapSphere(const Vec3& center, float radius, int layerMask,
                                         QueryTriggerInteraction triggers);

    // Counts for tests and diagnostics.
    size_t bulletObjectCount() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    Vec3 gravity_{0, -9.81f, 0};
    bool queriesHitTriggers_ = true;
    uint32_t layerMatrix_[32];
};

}  // namespace eng
