#pragma once
// The part of town a level plays in: ground, streets, buildings with
// windows and roofs, props and parked cars, from a recipe's "town" object.
#include "JsonOut.h"

namespace levelgen {

class TownBuilder {
public:
    explicit TownBuilder(const Json& town) : town_(town) {}
    // One root object "Town" holding everything, static and walkable where it should be.
    Json build() const;

private:
    Json ground() const;
    Json street(const Json& s, int index) const;
    Json building(const Json& b, int index) const;
    Json prop(const Json& p, int index) const;
    Json car(const Json& c, int index) const;
    const Json& town_;
};

// The navigation marker component for walkable ground or an obstacle.
Json navSource(bool walkable);

}  // namespace levelgen
