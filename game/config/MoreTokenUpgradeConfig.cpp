/*
 * Describes a per-hero table with one text cell for each level from 1 to 19 and reads those cells
 * by number. It has the same column names as the upgrade cost table but is a separate type, so a
 * change to the columns of one does not reach the other.
 */
#include "game/config/MoreTokenUpgradeConfig.h"

const ConfigFields<MoreTokenUpgradeConfigRow>& MoreTokenUpgradeConfigRow::fields() {
    // Initialised once, on the first call; later calls return the same list.
    static const ConfigFields<MoreTokenUpgradeConfigRow> list{
        {"heroName", &MoreTokenUpgradeConfigRow::heroName},
        {"heroID", &MoreTokenUpgradeConfigRow::heroID},
        {"lvl_1", &MoreTokenUpgradeConfigRow::lvl_1},
        {"lvl_2", &MoreTokenUpgradeConfigRow::lvl_2},
        {"lvl_3", &MoreTokenUpgradeConfigRow::lvl_3},
        {"lvl_4", &MoreTokenUpgradeConfigRow::lvl_4},
        {"lvl_5", &MoreTokenUpgradeConfigRow::lvl_5},
        {"lvl_6", &MoreTokenUpgradeConfigRow::lvl_6},
        {"lvl_7", &MoreTokenUpgradeConfigRow::lvl_7},
        {"lvl_8", &MoreTokenUpgradeConfigRow::lvl_8},
        {"lvl_9", &MoreTokenUpgradeConfigRow::lvl_9},
        {"lvl_10", &MoreTokenUpgradeConfigRow::lvl_10},
        {"lvl_11", &MoreTokenUpgradeConfigRow::lvl_11},
        {"lvl_12", &MoreTokenUpgradeConfigRow::lvl_12},
        {"lvl_13", &MoreTokenUpgradeConfigRow::lvl_13},
        {"lvl_14", &MoreTokenUpgradeConfigRow::lvl_14},
        {"lvl_15", &MoreTokenUpgradeConfigRow::lvl_15},
        {"lvl_16", &MoreTokenUpgradeConfigRow::lvl_16},
        {"lvl_17", &MoreTokenUpgradeConfigRow::lvl_17},
        {"lvl_18", &MoreTokenUpgradeConfigRow::lvl_18},
        {"lvl_19", &MoreTokenUpgradeConfigRow::lvl_19},
    };
    return list;
}

// Returns a reference rather than a copy, so the caller should not keep it longer than the row
// lives.
const std::string& MoreTokenUpgradeConfigRow::lvl(int n) const {
    static const std::string none;
    // This keeps n - 1 within the 19 names: lvl(1) uses index 0 and lvl(19) index 18.
    if (n < 1 || n > 19) return none;
    static const std::string_view names[] = {"lvl_1", "lvl_2", "lvl_3", "lvl_4", "lvl_5", "lvl_6", "lvl_7", "lvl_8", "lvl_9", "lvl_10", "lvl_11", "lvl_12", "lvl_13", "lvl_14", "lvl_15", "lvl_16", "lvl_17", "lvl_18", "lvl_19"};
    return *config_rows::field(*this, names[n - 1]);
}
