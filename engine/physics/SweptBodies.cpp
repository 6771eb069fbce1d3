#include "engine/physics/SweptBodies.h"

#include <algorithm>

namespace eng {

namespace {

// The nearest thing the sphere runs into: never the body itself, and only
// what the world would let it touch (layers, triggers, joined bodies).
struct FirstMet : btCollisionWorld::ClosestConvexResultCallback {
    btCollisionObject* me;
    btOverlappingPairCache* pairs;
    btDispatcher* dispatcher;
    btVector3 motion;

    FirstMet(btRigidBody* body, const btVector3& from, const btVector3& to, btCollisionWorld& world)
        : ClosestConvexResultCallback(from, to),
          me(body),
          pairs(world.getBroadphase()->getOverlappingPairCache()),
          dispatcher(world.getDispatcher()),
          motion(to - from) {
        m_collisionFilterGroup = body->getBroadphaseProxy()->m_collisionFilterGroup;
        m_collisionFilterMask = body->getBroadphaseProxy()->m_collisionFilterMask;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (other == me || !ClosestConvexResultCallback::needsCollision(proxy)) return false;
        if (!pairs->needsBroadphaseCollision(proxy, me->getBroadphaseHandle())) return false;
        return dispatcher->needsCollision(me, other) && dispatcher->needsResponse(me, other);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& hit, bool normalInWorldSpace) override {
        const btVector3 normal = normalInWorldSpace ? hit.m_hitNormalLocal
                                                    : hit.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                          hit.m_hitNormalLocal;
        // Moving away from (or along) what it meets is no collision; what
        // it starts in is left to the step's own contacts.
        if (normal.dot(motion) >= 0 || hit.m_hitFraction <= 0) return 1;
        return ClosestConvexResultCallback::addSingleResult(hit, normalInWorldSpace);
    }
};

}  // namespace

btScalar SweptBodies::halfThickness(const btRigidBody& body) {
    btVector3 lo, hi;
    body.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * btScalar(0.5);
    return std::min({half.x(), half.y(), half.z()});
}

void SweptBodies::before(btDiscreteDynamicsWorld& world) {
    starts_.clear();
    // Only bodies can move; they are swept in the world's order of objects.
    const btAlignedObjectArray<btRigidBody*>& bodies = world.getNonStaticRigidBodies();
    for (int i = 0; i < bodies.size(); ++i) {
        btRigidBody* body = bodies[i];
        if (body->isStaticOrKinematicObject() || !body->isActive() || !body->getBroadphaseHandle()) continue;
        starts_.push_back({body, body->getWorldTransform().getOrigin()});
    }
    std::sort(starts_.begin(), starts_.end(), [](const Start& a, const Start& b) {
        return a.body->getWorldArrayIndex() < b.body->getWorldArrayIndex();
    });
}

void SweptBodies::after(btDiscreteDynamicsWorld& world) {
    for (const Start& s : starts_) {
        btRigidBody& body = *s.body;
        const btVector3 to = body.getWorldTransform().getOrigin();
        const btScalar half = halfThickness(body);
        if ((to - s.origin).length2() <= half * half || half <= 0) continue;
        btSphereShape probe(half * btScalar(0.5));
        btTransform from = body.getWorldTransform(), end = body.getWorldTransform();
        from.setOrigin(s.origin);
        FirstMet met(&body, s.origin, to, world);
        world.convexSweepTest(&probe, from, end, met);
        if (!met.hasHit() || met.m_closestHitFraction >= 1) continue;
        btTransform stop = body.getWorldTransform();
        stop.setOrigin(s.origin.lerp(to, met.m_closestHitFraction));
        body.setWorldTransform(stop);
        body.setInterpolationWorldTransform(stop);
        // It meets the surface as it would have: no speed left into it.
        const btVector3 n = met.m_hitNormalWorld;
        const btVector3 v = body.getLinearVelocity();
        const btScalar into = v.dot(n);
        if (into < 0) body.setLinearVelocity(v - n * into);
        world.updateSingleAabb(&body);
    }
    starts_.clear();
}

}  // namespace eng
