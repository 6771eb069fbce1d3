/*
 * Lists the JSON names of a contract row's members and finds a level's reward cell through that
 * same list.
 */
#include "game/config/GameConfig.h"

const ConfigFields<LevelConfig>& LevelConfig::fields() {
    static const ConfigFields<LevelConfig> list{
        {"contract", &LevelConfig::contract},
        {"lvl_1", &LevelConfig::lvl_1},
        {"lvl_2", &LevelConfig::lvl_2},
        {"lvl_3", &LevelConfig::lvl_3},
        {"lvl_4", &LevelConfig::lvl_4},
        {"lvl_5", &LevelConfig::lvl_5},
        {"lvl_6", &LevelConfig::lvl_6},
        {"lvl_7", &LevelConfig::lvl_7},
        {"lvl_8", &LevelConfig::lvl_8},
        {"lvl_9", &LevelConfig::lvl_9},
        {"lvl_10", &LevelConfig::lvl_10},
        {"map", &LevelConfig::map},
        {"cityName", &LevelConfig::cityName},
        {"family", &LevelConfig::family},
        {"bossIcon", &LevelConfig::bossIcon},
        {"bossName", &LevelConfig::bossName},
        {"bossRang", &LevelConfig::bossRang},
        {"civilRevard", &LevelConfig::civilRevard},
        {"brackwaterRevard", &LevelConfig::brackwaterRevard},
        {"rewardBtn", &LevelConfig::rewardBtn},
    };
    return list;
}

const std::string& LevelConfig::lvl(int n) const {
    // Static, so the returned reference stays valid after the call.
    static const std::string none;
    if (n < 1 || n > 10) return none;
    static const std::string_view names[] = {"lvl_1", "lvl_2", "lvl_3", "lvl_4", "lvl_5", "lvl_6", "lvl_7", "lvl_8", "lvl_9", "lvl_10"};
    // Level 3 takes names[2], which is "lvl_3". The result is dereferenced unchecked, so each name
    // in this array must also stand in fields(), or the lookup gives a null pointer.
    return *config_rows::field(*this, names[n - 1]);
}
