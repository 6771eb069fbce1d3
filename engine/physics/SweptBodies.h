#pragma once
// Keeps small, fast bodies from passing through thin geometry between two
// steps. Bullet's own continuous collision only sweeps bodies of one convex
// shape, and ours are all compounds, so it never acts here: a cigarette
// falling at 5 m/s moves 10 cm a step, more than its own thickness, and a
// 10 cm floor it meets past the floor's middle pushes it out underneath.
// Around each step: a body that moved further than half its thinnest side
// has a sphere of half that size swept along the move, and it is put back
// where the sphere first met something it collides with; the contact found
// there next step stops it.
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace eng {

class SweptBodies {
public:
    // Before the step: where each awake dynamic body starts.
    void before(btDiscreteDynamicsWorld& world);
    // After it: the moves that went through something are cut short.
    void after(btDiscreteDynamicsWorld& world);

    // Half the thinnest side of the body's shape, in its own frame.
    static btScalar halfThickness(const btRigidBody& body);

private:
    struct Start {
        btRigidBody* body;
        btVector3 origin;
    };
    std::vector<Start> starts_;
};

}  // namespace eng
