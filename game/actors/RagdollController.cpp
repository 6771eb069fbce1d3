/*
 * Switches a body between animation and physics by toggling isKinematic on its rigidbodies,
 * beginning kinematic in start.
 */
#include "game/actors/RagdollController.h"

#include "engine/anim/Animator.h"
#include "engine/core/Reflection.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"

ENG_COMPONENT(RagdollController) {}

void RagdollController::start() {
    DisablePhysics();
    for (eng::CharacterJoint* joint : getComponentsInChildren<eng::CharacterJoint>(true)) joint->enableProjection = true;
}

void RagdollController::EnablePhysics() {
    // The animator goes off first so that it does not pose the bones against the simulation.
    // DisablePhysics does not turn it back on.
    if (auto* animator = getComponent<eng::Animator>()) animator->setEnabled(false);
    for (eng::Rigidbody* body : getComponentsInChildren<eng::Rigidbody>(true)) body->isKinematic = false;
}

void RagdollController::DisablePhysics() {
    for (eng::Rigidbody* body : getComponentsInChildren<eng::Rigidbody>(true)) body->isKinematic = true;
}

void RagdollController::clearVelocity() {
    for (eng::Rigidbody* body : getComponentsInChildren<eng::Rigidbody>(true)) body->setVelocity(eng::Vec3(0));
}
