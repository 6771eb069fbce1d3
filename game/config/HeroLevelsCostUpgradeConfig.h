#pragma once
// Token price of the next hero level, per current level 1..19.
#include <string>
#include <string_view>
#include <vector>

#include "game/config/ConfigRows.h"

struct HeroLevelsCostUpgradeConfigRow {
    std::string heroName, heroID, lvl_1, lvl_2, lvl_3, lvl_4, lvl_5, lvl_6, lvl_7, lvl_8, lvl_9, lvl_10,
        lvl_11, lvl_12, lvl_13, lvl_14, lvl_15, lvl_16, lvl_17, lvl_18, lvl_19;

    static const ConfigFields<HeroLevelsCostUpgradeConfigRow>& fields();
    // The cell for a hero at level n (1..19), "" outside.
    const std::string& lvl(int n) const;
};

struct HeroLevelsCostUpgradeConfig {
    using Row = HeroLevelsCostUpgradeConfigRow;
    static constexpr std::string_view arrayField = "heroLevelsCostUpgradeConfigRow";
    std::vector<HeroLevelsCostUpgradeConfigRow> heroLevelsCostUpgradeConfigRow;
    std::vector<HeroLevelsCostUpgradeConfigRow>& rows() { return heroLevelsCostUpgradeConfigRow; }
    const std::vector<HeroLevelsCostUpgradeConfigRow>& rows() const { return heroLevelsCostUpgradeConfigRow; }
};
