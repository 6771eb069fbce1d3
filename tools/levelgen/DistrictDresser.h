#pragma once
// The look of a part of town, on top of its streets and buildings: the
// rally square's stage, flags, banners and crowd barriers, the industrial
// quarter's chimneys, tanks, pipe runs, containers and fences. A recipe's
// "district" section lists them; solid pieces stop bullets and walkers.
#include "JsonOut.h"

namespace levelgen {

class DistrictDresser {
public:
    explicit DistrictDresser(const Json& district) : district_(district) {}
    Json build() const;

private:
    Json stage(const Json& s) const;
    Json flag(const Json& f, int index) const;
    Json banner(const Json& b, int index) const;
    Json barrier(const Json& b, int index) const;
    Json chimney(const Json& c, int index) const;
    Json tank(const Json& t, int index) const;
    Json pipe(const Json& p, int index) const;
    Json container(const Json& c, int index) const;
    Json fence(const Json& f, int index) const;
    Json district_;
};

}  // namespace levelgen
