// The agent's fields and methods for content, the same with Detour or without.
#include "engine/core/Reflection.h"
#include "engine/nav/NavMeshAgent.h"

namespace eng {

// Ties each public tuning field of the agent, and resetPath() as the one method bound here, to a
// name string. It takes only member pointers, so it needs no Detour types, and resetPath() runs
// whichever implementation is linked in. Renaming a string breaks content that uses it.
ENG_COMPONENT(NavMeshAgent) {
    t.field("speed", &NavMeshAgent::speed);
    t.field("angularSpeed", &NavMeshAgent::angularSpeed);
    t.field("acceleration", &NavMeshAgent::acceleration);
    t.field("stoppingDistance", &NavMeshAgent::stoppingDistance);
    t.field("autoBraking", &NavMeshAgent::autoBraking);
    t.field("radius", &NavMeshAgent::radius);
    t.field("height", &NavMeshAgent::height);
    t.field("baseOffset", &NavMeshAgent::baseOffset);
    t.field("isStopped", &NavMeshAgent::isStopped);
    t.field("updatePosition", &NavMeshAgent::updatePosition);
    t.field("updateRotation", &NavMeshAgent::updateRotation);
    t.field("updateUpAxis", &NavMeshAgent::updateUpAxis);
    t.method("resetPath", &NavMeshAgent::resetPath);
}

}  // namespace eng
