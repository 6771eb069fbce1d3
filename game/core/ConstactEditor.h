#pragma once
// One authored contract of the catalogue: the scene id of each of its
// levels in order (n: scene "level_n"; -n: shop scene "level_shop_n").
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

class ConstactEditor : public eng::Component {
public:
    std::vector<int32_t> levels = std::vector<int32_t>(10, 0);
};
