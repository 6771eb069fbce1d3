/*
 * Keeps 32 layer names in one static table, filled on first use, and converts between names,
 * numbers and bit masks.
 */
#include "engine/core/Layers.h"

#include <array>

namespace eng {
namespace {
std::array<std::string, 32>& names() {
    static std::array<std::string, 32> n = [] {
        std::array<std::string, 32> a;
        a[0] = "Default";
        a[1] = "TransparentFX";
        a[2] = "Ignore Raycast";
        a[4] = "Water";
        a[5] = "UI";
        return a;
    }();
    return n;
}
}  // namespace

// The lowest matching slot wins. An empty name is refused, as it would otherwise match an unnamed
// slot such as 3.
int Layers::nameToLayer(const std::string& name) {
    for (int i = 0; i < 32; ++i)
        if (!name.empty() && names()[i] == name) return i;
    return -1;
}
std::string Layers::layerToName(int layer) { return layer >= 0 && layer < 32 ? names()[layer] : std::string(); }
void Layers::setName(int layer, const std::string& name) {
    if (layer >= 0 && layer < 32) names()[layer] = name;
}
int Layers::mask(std::initializer_list<const char*> list) {
    int m = 0;
    for (const char* n : list) {
        int l = nameToLayer(n);
        // Unknown names add no bit; "Water" and "UI" give 16 | 32 = 48.
        if (l >= 0) m |= 1 << l;
    }
    return m;
}

}  // namespace eng
