#pragma once
// A hanging load: shooting the rope (child "trigger") or a blast nearby lets
// the load under "visualObject" fall, and arms the kill zone "killBox" and
// the safe area "saveArea" below it when the trap has them.
#include "engine/core/Component.h"

class TrapsActivation : public eng::Component {
public:
    void activateTrap();
    bool sprung() const { return _sprung; }

private:
    bool _sprung = false;
};
