#pragma once
// The cigarette in a character's hand: kept (and handed to the character to
// throw at the alarm) only for smokers, hidden for everyone else.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Transform;
}

class SigaChecher : public eng::Component {
public:
    // The cigarette; when unset, the checker's first child.
    eng::Ref<eng::Transform> siga;

    void awake() override;

private:
    eng::Transform* cigarette() const;
};
