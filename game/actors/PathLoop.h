#pragma once
// Whether a list of path points starts over at its end (WayPointManager, on
// the points' parent, implements it). Walkers read it; so do cars.
class PathLoop {
public:
    virtual ~PathLoop() = default;

    virtual bool loops() const = 0;
};
