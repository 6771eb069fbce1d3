#pragma once
// Weapons: rows 0-5 the normal weapons, rows 6-10 the epic ones.
#include <string>
#include <string_view>
#include <vector>

#include "game/config/ConfigRows.h"

struct WeaponConfigs {
    std::string weaponId, damageMin, damageMax, damage, zoomMin, zoomMax, zoom, weightMin, weightMax,
        weight, sens, ammo;

    static const ConfigFields<WeaponConfigs>& fields();

    // Zoom speed of the scope: 100 - zoom, kept within 1..150.
    int zoomSpeed() const;
    // Magazine size with the ammunition perk added, kept within 1..10.
    int magazineSize(int ammoPerk) const;
};

struct WeaponConfig {
    using Row = WeaponConfigs;
    static constexpr std::string_view arrayField = "weapons";
    std::vector<WeaponConfigs> weapons;
    std::vector<WeaponConfigs>& rows() { return weapons; }
    const std::vector<WeaponConfigs>& rows() const { return weapons; }
};
