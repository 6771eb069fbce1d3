/*
 * Maps the price columns of a hero's row to its members and gives access to them by current level.
 * The cells stay text here, so turning a price into a number is left to the caller. A new price
 * column needs a member, an entry in fields(), a name in lvl() and a higher upper bound there.
 */
#include "game/config/HeroLevelsCostUpgradeConfig.h"

const ConfigFields<HeroLevelsCostUpgradeConfigRow>& HeroLevelsCostUpgradeConfigRow::fields() {
    static const ConfigFields<HeroLevelsCostUpgradeConfigRow> list{
        {"heroName", &HeroLevelsCostUpgradeConfigRow::heroName},
        {"heroID", &HeroLevelsCostUpgradeConfigRow::heroID},
        {"lvl_1", &HeroLevelsCostUpgradeConfigRow::lvl_1},
        {"lvl_2", &HeroLevelsCostUpgradeConfigRow::lvl_2},
        {"lvl_3", &HeroLevelsCostUpgradeConfigRow::lvl_3},
        {"lvl_4", &HeroLevelsCostUpgradeConfigRow::lvl_4},
        {"lvl_5", &HeroLevelsCostUpgradeConfigRow::lvl_5},
        {"lvl_6", &HeroLevelsCostUpgradeConfigRow::lvl_6},
        {"lvl_7", &HeroLevelsCostUpgradeConfigRow::lvl_7},
        {"lvl_8", &HeroLevelsCostUpgradeConfigRow::lvl_8},
        {"lvl_9", &HeroLevelsCostUpgradeConfigRow::lvl_9},
        {"lvl_10", &HeroLevelsCostUpgradeConfigRow::lvl_10},
        {"lvl_11", &HeroLevelsCostUpgradeConfigRow::lvl_11},
        {"lvl_12", &HeroLevelsCostUpgradeConfigRow::lvl_12},
        {"lvl_13", &HeroLevelsCostUpgradeConfigRow::lvl_13},
        {"lvl_14", &HeroLevelsCostUpgradeConfigRow::lvl_14},
        {"lvl_15", &HeroLevelsCostUpgradeConfigRow::lvl_15},
        {"lvl_16", &HeroLevelsCostUpgradeConfigRow::lvl_16},
        {"lvl_17", &HeroLevelsCostUpgradeConfigRow::lvl_17},
        {"lvl_18", &HeroLevelsCostUpgradeConfigRow::lvl_18},
        {"lvl_19", &HeroLevelsCostUpgradeConfigRow::lvl_19},
    };
    return list;
}

// An out-of-range level and a blank cell both come back as an empty string, so the caller cannot
// tell them apart.
const std::string& HeroLevelsCostUpgradeConfigRow::lvl(int n) const {
    static const std::string none;
    // The last price is at 19: lvl(19) reads "lvl_19", while lvl(20) and lvl(0) give the empty
    // string.
    if (n < 1 || n > 19) return none;
    static const std::string_view names[] = {"lvl_1", "lvl_2", "lvl_3", "lvl_4", "lvl_5", "lvl_6", "lvl_7", "lvl_8", "lvl_9", "lvl_10", "lvl_11", "lvl_12", "lvl_13", "lvl_14", "lvl_15", "lvl_16", "lvl_17", "lvl_18", "lvl_19"};
    // Names start at level 1 and the array at 0, hence n - 1.
    return *config_rows::field(*this, names[n - 1]);
}
