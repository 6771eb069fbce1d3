#pragma once
// Something a car's blast sets off after its own delay (Barrel_explosiv
// implements it). The car only lights the fuse; what goes off is the prop's.
class BlastFuse {
public:
    virtual ~BlastFuse() = default;

    // Already going off, or already gone.
    virtual bool fuseLit() const = 0;
    virtual void lightFuse() = 0;
};
