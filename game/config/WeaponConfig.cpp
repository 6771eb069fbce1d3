#include "game/config/WeaponConfig.h"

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
