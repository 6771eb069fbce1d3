#pragma once
// Keeps a rider's colliders as triggers while he sits in a car, so the car
// and its passengers do not push each other; solid again when he gets out
// or dies.
#include "engine/core/Component.h"
#include "game/actors/SeatedColliders.h"

class BoxColliderController : public eng::Component, public SeatedColliders {
public:
    void awake() override { Disablebox(); }
    void Disablebox();
    void Enablebox();
    void makeSolidForGood() override {
        Enablebox();
        setEnabled(false);
    }

private:
    void setTriggers(bool trigger);
};
