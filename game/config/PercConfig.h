/*
 * Keeps the perk table as rows of text cells in a holder.
 */
#pragma once
// Perk-shop perks, looked up by percName.
#include <string>
#include <string_view>
#include <vector>

#include "game/config/ConfigRows.h"

struct PercConfigs {
    std::string percId, percName, tir, cost, value;

    static const ConfigFields<PercConfigs>& fields();
};

struct PercConfig {
    using Row = PercConfigs;
    // Matches the vector's name, percs, which rows() exposes to code that handles the tables
    // alike.
    static constexpr std::string_view arrayField = "percs";
    std::vector<PercConfigs> percs;
    std::vector<PercConfigs>& rows() { return percs; }
    const std::vector<PercConfigs>& rows() const { return percs; }
};
