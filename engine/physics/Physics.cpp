/*
 * The game's static entry to the physics queries and settings, each passed on to the current
 * PhysicsWorld. When none is running, every call still returns: settings are dropped, queries find
 * nothing and getters give a default. The shorter raycast forms unpack their arguments and end in
 * the main one, so its rules hold for them too.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Debug.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

namespace {
// Looked up afresh on each call, so no pointer outlives its world. Callers must test for null, and
// the message is logged every time there is no world.
PhysicsWorld* sim() {
    PhysicsWorld* w = PhysicsWorld::current();
    if (!w) Debug::log("Physics: no simulation is running; the query answers nothing");
    return w;
}
}  // namespace

Vec3 Physics::gravity() {
    PhysicsWorld* w = sim();
    // Without a world the answer is the usual Earth gravity along -Y, not whatever was last set.
    return w ? w->gravity() : Vec3(0, -9.81f, 0);
}
void Physics::setGravity(const Vec3& g) {
    if (PhysicsWorld* w = sim()) w->setGravity(g);
}
bool Physics::queriesHitTriggers() {
    PhysicsWorld* w = sim();
    return w ? w->queriesHitTriggers() : true;
}
void Physics::setQueriesHitTriggers(bool hit) {
    if (PhysicsWorld* w = sim()) w->setQueriesHitTriggers(hit);
}
void Physics::ignoreLayerCollision(int a, int b, bool ignore) {
    if (PhysicsWorld* w = sim()) w->ignoreLayerCollision(a, b, ignore);
}
bool Physics::getIgnoreLayerCollision(int a, int b) {
    PhysicsWorld* w = sim();
    // The world answers whether the layers do collide, hence the negation. With no world, no pair
    // counts as ignored.
    return w ? !w->layersCollide(a, b) : false;
}

bool Physics::raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsWorld* w = sim();
    if (!w) return false;
    // The closing true is what sets this apart from raycastAll, which passes false and returns the
    // whole list.
    auto hits = w->raycast(origin, direction, maxDistance, layerMask, triggers, true);
    // On a miss `hit` is left untouched, so a caller that reuses one still sees its old contents
    // and must go by the return value.
    if (hits.empty()) return false;
    hit = std::move(hits.front());
    return true;
}
bool Physics::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    // The full query still runs; only its details are thrown away.
    RaycastHit ignored;
    return raycast(origin, direction, ignored, maxDistance, layerMask, triggers);
}
bool Physics::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = sim();
    // A miss and a missing world both give an empty list; only the log tells them apart.
    return w ? w->raycast(origin, direction, maxDistance, layerMask, triggers, false) : std::vector<RaycastHit>{};
}
std::vector<RaycastHit> Physics::raycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    return raycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::overlapSphere(const Vec3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    PhysicsWorld* w = sim();
    // The pointers are plain ones that own nothing, so they should not be kept past the colliders'
    // lives.
    return w ? w->overlapSphere(center, radius, layerMask, triggers) : std::vector<Collider*>{};
}

void Physics::syncTransforms() {
    // For code that has moved objects and wants the world to run its prepare() now.
    if (PhysicsWorld* w = sim()) w->prepare();
}

}  // namespace eng
