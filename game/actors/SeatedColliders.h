#pragma once
// A rider's colliders, kept as triggers while he sits in a car
// (BoxColliderController implements it).
class SeatedColliders {
public:
    virtual ~SeatedColliders() = default;

    // Solid again for good: the rider is out of the car or dead.
    virtual void makeSolidForGood() = 0;
};
