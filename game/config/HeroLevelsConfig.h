#pragma once
// Hero levels: what a hero gains on reaching level n ("skin_2", "skin_3",
// a perk "prk_..." or nothing).
#include <string>
#include <string_view>
#include <vector>

#include "game/config/ConfigRows.h"

struct HeroLevelsConfigRow {
    std::string heroName, heroID, Skin_1_name, Skin_2_name, Skin_3_name, Level_1, Level_2, Level_3,
        Level_4, Level_5, Level_6, Level_7, Level_8, Level_9, Level_10, Level_11, Level_12,
        Level_13, Level_14, Level_15, Level_16, Level_17, Level_18, Level_19, Level_20;

    static const ConfigFields<HeroLevelsConfigRow>& fields();
    // What reaching level n (1..20) gives, "" outside.
    const std::string& Level(int n) const;
};

struct HeroLevelsConfig {
    using Row = HeroLevelsConfigRow;
    static constexpr std::string_view arrayField = "heroLevelsConfigRow";
    std::vector<HeroLevelsConfigRow> heroLevelsConfigRow;
    std::vector<HeroLevelsConfigRow>& rows() { return heroLevelsConfigRow; }
    const std::vector<HeroLevelsConfigRow>& rows() const { return heroLevelsConfigRow; }
};
