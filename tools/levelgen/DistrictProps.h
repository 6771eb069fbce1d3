#pragma once
// Props that give the market and the docks their look: market stalls under
// striped awnings, shipping containers (stackable, solid), dock cranes,
// bollards and the dark water of a quay. The town's own props (crates,
// lamps, trees...) stay in TownBuilder.
#include <string>

#include "JsonOut.h"

namespace levelgen {

class DistrictProps {
public:
    // Dresses o (already placed and named) as the prop kind; false for a
    // kind this file does not know.
    static bool dress(const std::string& kind, const Json& p, Json& o);
};

}  // namespace levelgen
