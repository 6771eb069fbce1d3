#pragma once
// What the level controller asks of every civilian (CivilBase).
#include "engine/core/Event.h"

class SessionCivil {
public:
    virtual ~SessionCivil() = default;

    // OnDeadEvent: raised once when the civilian dies.
    virtual eng::Event<>& deadEvent() = 0;
    // The congressman counts as an enemy, not as a civilian.
    virtual bool isCongressman() const = 0;
};
