#pragma once
// Contracts: row 0 is the global row (rewardBtn, brackwaterRevard, civilRevard),
// row c is contract c.
#include <string>
#include <string_view>
#include <vector>

#include "game/config/ConfigRows.h"

struct LevelConfig {
    std::string contract, lvl_1, lvl_2, lvl_3, lvl_4, lvl_5, lvl_6, lvl_7, lvl_8, lvl_9, lvl_10, map,
        cityName, family, bossIcon, bossName, bossRang, civilRevard, brackwaterRevard, rewardBtn;

    static const ConfigFields<LevelConfig>& fields();
    // The reward cell of level n (1..10) of the contract, "" outside.
    const std::string& lvl(int n) const;
};

struct GameConfig {
    using Row = LevelConfig;
    static constexpr std::string_view arrayField = "contracts";
    std::vector<LevelConfig> contracts;
    std::vector<LevelConfig>& rows() { return contracts; }
    const std::vector<LevelConfig>& rows() const { return contracts; }
};
