/*
 * Stores the loot box table with three boxes per row, each box having its own chance, super prize
 * tokens, money and tokens.
 */
#pragma once
// Loot boxes: row = loot-box room - 1; heroID is the super prize.
#include <string>
#include <string_view>
#include <vector>

#include "game/config/ConfigRows.h"

struct LootBoxConfigRow {
    // The suffix is the box number; the hero columns have none because they apply to the whole
    // row.
    std::string lootBoxId, heroName, heroID, openChance_1, superPrizeToken_1, money_1, token_1,
        openChance_2, superPrizeToken_2, money_2, token_2, openChance_3, superPrizeToken_3,
        money_3, token_3;

    static const ConfigFields<LootBoxConfigRow>& fields();
    // Box n (1..3).
    const std::string& openChance(int n) const;
    // Like openChance, the three below give an empty string outside 1..3.
    const std::string& superPrizeToken(int n) const;
    const std::string& money(int n) const;
    const std::string& token(int n) const;
};

struct LootBoxConfigs {
    using Row = LootBoxConfigRow;
    // Named after the vector lootBoxRows, unlike the other holders' row-type style.
    static constexpr std::string_view arrayField = "lootBoxRows";
    std::vector<LootBoxConfigRow> lootBoxRows;
    std::vector<LootBoxConfigRow>& rows() { return lootBoxRows; }
    const std::vector<LootBoxConfigRow>& rows() const { return lootBoxRows; }
};
