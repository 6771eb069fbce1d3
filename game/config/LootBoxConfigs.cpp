/*
 * Maps the loot box columns to row members and offers four lookups by box number. Each row carries
 * three boxes side by side, so a value is found by picking the row for the room first and then the
 * box within it. The four lookups share one pattern: check the range, build on a 1-based name
 * list, and fall back to an empty string.
 */
#include "game/config/LootBoxConfigs.h"

const ConfigFields<LootBoxConfigRow>& LootBoxConfigRow::fields() {
    static const ConfigFields<LootBoxConfigRow> list{
        {"lootBoxId", &LootBoxConfigRow::lootBoxId},
        {"heroName", &LootBoxConfigRow::heroName},
        {"heroID", &LootBoxConfigRow::heroID},
        {"openChance_1", &LootBoxConfigRow::openChance_1},
        {"superPrizeToken_1", &LootBoxConfigRow::superPrizeToken_1},
        {"money_1", &LootBoxConfigRow::money_1},
        {"token_1", &LootBoxConfigRow::token_1},
        {"openChance_2", &LootBoxConfigRow::openChance_2},
        {"superPrizeToken_2", &LootBoxConfigRow::superPrizeToken_2},
        {"money_2", &LootBoxConfigRow::money_2},
        {"token_2", &LootBoxConfigRow::token_2},
        {"openChance_3", &LootBoxConfigRow::openChance_3},
        {"superPrizeToken_3", &LootBoxConfigRow::superPrizeToken_3},
        {"money_3", &LootBoxConfigRow::money_3},
        {"token_3", &LootBoxConfigRow::token_3},
    };
    return list;
}

// For box 2 this reads names[1], "openChance_2"; boxes 0 and 4 give the empty string.
const std::string& LootBoxConfigRow::openChance(int n) const {
    // Shared by all out-of-range calls and static, so the returned reference does not dangle.
    static const std::string none;
    if (n < 1 || n > 3) return none;
    static const std::string_view names[] = {"openChance_1", "openChance_2", "openChance_3"};
    return *config_rows::field(*this, names[n - 1]);
}

const std::string& LootBoxConfigRow::superPrizeToken(int n) const {
    static const std::string none;
    if (n < 1 || n > 3) return none;
    static const std::string_view names[] = {"superPrizeToken_1", "superPrizeToken_2", "superPrizeToken_3"};
    // Dereferenced without a null test, so these names must match the columns the lookup knows.
    return *config_rows::field(*this, names[n - 1]);
}

const std::string& LootBoxConfigRow::money(int n) const {
    static const std::string none;
    if (n < 1 || n > 3) return none;
    static const std::string_view names[] = {"money_1", "money_2", "money_3"};
    return *config_rows::field(*this, names[n - 1]);
}

// The result is the raw cell text; an empty one may mean a bad box number or a blank cell.
const std::string& LootBoxConfigRow::token(int n) const {
    static const std::string none;
    if (n < 1 || n > 3) return none;
    static const std::string_view names[] = {"token_1", "token_2", "token_3"};
    return *config_rows::field(*this, names[n - 1]);
}
