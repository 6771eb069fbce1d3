/*
 * Exposes the joint's settings to content and keeps it registered with the physics world while
 * enabled. No constraint is made here: the world, a friend of the class, reaches the JointState
 * that holds it.
 */
#include "engine/physics/CharacterJoint.h"

#include "engine/core/Reflection.h"
#include "engine/physics/BulletState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

ENG_COMPONENT(CharacterJoint) {
    t.field("connectedBody", &CharacterJoint::connectedBody);
    t.field("anchor", &CharacterJoint::anchor);
    t.field("axis", &CharacterJoint::axis);
    t.field("swingAxis", &CharacterJoint::swingAxis);
    t.field("lowTwistLimit", &CharacterJoint::lowTwistLimit);
    t.field("highTwistLimit", &CharacterJoint::highTwistLimit);
    t.field("swing1Limit", &CharacterJoint::swing1Limit);
    t.field("swing2Limit", &CharacterJoint::swing2Limit);
    t.field("enableProjection", &CharacterJoint::enableProjection);
}

CharacterJoint::CharacterJoint() : state_(std::make_unique<JointState>()) {}

CharacterJoint::~CharacterJoint() {
    // Leaves through the world kept in the state, not through current(), which may by now be null
    // or another world.
    if (state_->world) state_->world->remove(*this);
}

void CharacterJoint::onEnable() {
    // With no world running the joint is simply not registered, and nothing here tries again until
    // the next enable.
    if (PhysicsWorld* w = PhysicsWorld::current()) w->add(*this);
}
void CharacterJoint::onDisable() {
    if (state_->world) state_->world->remove(*this);
}
void CharacterJoint::onDestroy() { onDisable(); }

}  // namespace eng
