#pragma once
// The chest room's intro: when it ends the room is ready and the intro's
// animator stops.
#include "engine/core/Component.h"

class ChestAnim : public eng::Component {
public:
    void animEnd();
};
