#pragma once
// Zebra crossings where a side street meets a street across it: the bars
// lie on the crossed street beside the side street's mouth.
#include "JsonOut.h"

namespace levelgen {

class StreetMarkings {
public:
    explicit StreetMarkings(const Json& streets) : streets_(streets) {}
    // The crossings drawn on street `index` (in its local frame, length along x).
    std::vector<Json> crossings(int index) const;

private:
    const Json& streets_;
};

}  // namespace levelgen
