#pragma once
// Runs other tweens one after another: after its own delay it begins the
// first step, and each step once the one before has stopped playing. When
// the last step has stopped the sequence completes; in Looping it starts
// again from the first step, in every other play style it ends.
//
// A step that never stops by itself (PingPong, Looping) holds the sequence
// there until it is stopped. Steps that are gone are skipped.
#include <vector>

#include "engine/core/Ref.h"
#include "game/ui/level/TweenBase.h"

class TweenSequence : public TweenBase {
public:
    std::vector<eng::Ref<TweenBase>> steps;

    void Begin() override;
    // The step now running (-1 when idle).
    int currentStep() const { return _current; }

    void update() override;

private:
    void beginStep(size_t index);
    void finishPass();

    int _current = -1;
};
