#pragma once
// Props that give the Capitol Hill outskirts their look, where the highway
// runs past the government quarter: the elevated highway on its pillars,
// concrete lane barriers, overhead sign gantries, billboards, white
// colonnades with a pediment, flag poles and the far dome of the capitol.
#include <string>

#include "JsonOut.h"

namespace levelgen {

class CapitolProps {
public:
    // Dresses o (already placed and named) as the prop kind; false for a
    // kind this file does not know.
    static bool dress(const std::string& kind, const Json& p, Json& o);
};

}  // namespace levelgen
