#pragma once
// Layer numbers 0-31 and their names; content may name a layer instead of a number.
#include <string>

namespace eng {

class Layers {
public:
    static constexpr int Default = 0;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int UI = 5;
    static int nameToLayer(const std::string& name);  // -1 when unknown
    static std::string layerToName(int layer);
    static void setName(int layer, const std::string& name);
    static int mask(std::initializer_list<const char*> names);
};

}  // namespace eng
