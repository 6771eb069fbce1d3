#pragma once
// A bottle on a table or shelf: a shot bursts it once, with a bang and
// splinters. It hurts nobody by itself.
#include "engine/core/Component.h"

class BottleTrap : public eng::Component {
public:
    bool _start = false;

    void startEffect();
};
