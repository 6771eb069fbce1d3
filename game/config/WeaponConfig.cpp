/*
 * Maps the weapon columns to members and derives two whole numbers from their text, each clamped
 * so that a bad cell still gives a usable value.
 */
#include "game/config/WeaponConfig.h"

#include <algorithm>
#include <charconv>

namespace {
// A non-numeric cell is a content error; it reads as 0 rather than failing.
int wholeNumber(const std::string& cell) {
    int value = 0;
    const char* begin = cell.data();
    while (begin < cell.data() + cell.size() && *begin == ' ') ++begin;
    // Reads leading digits only, so "12.5" gives 12. On failure or overflow value keeps its 0.
    std::from_chars(begin, cell.data() + cell.size(), value);
    return value;
}
}  // namespace

const ConfigFields<WeaponConfigs>& WeaponConfigs::fields() {
    static const ConfigFields<WeaponConfigs> list{
        {"weaponId", &WeaponConfigs::weaponId},
        {"damageMin", &WeaponConfigs::damageMin},
        {"damageMax", &WeaponConfigs::damageMax},
        {"damage", &WeaponConfigs::damage},
        {"zoomMin", &WeaponConfigs::zoomMin},
        {"zoomMax", &WeaponConfigs::zoomMax},
        {"zoom", &WeaponConfigs::zoom},
        {"weightMin", &WeaponConfigs::weightMin},
        {"weightMax", &WeaponConfigs::weightMax},
        {"weight", &WeaponConfigs::weight},
        {"sens", &WeaponConfigs::sens},
        {"ammo", &WeaponConfigs::ammo},
    };
    return list;
}

// A zoom of "30" gives 70, a blank cell 100, and "120" is raised from -20 to 1.
int WeaponConfigs::zoomSpeed() const { return std::clamp(100 - wholeNumber(zoom), 1, 150); }

// The perk is added before clamping: "8" with a perk of 5 gives 10, not 13.
int WeaponConfigs::magazineSize(int ammoPerk) const { return std::clamp(wholeNumber(ammo) + ammoPerk, 1, 10); }
