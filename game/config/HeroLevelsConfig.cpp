/*
 * Ties the column names of the hero level table to the row members that hold their text, and lets
 * callers ask for a level by number. Level() turns the number into a column name and resolves it
 * through config_rows::field, so its own name list and the one in fields() have to be kept in
 * step.
 */
#include "game/config/HeroLevelsConfig.h"

const ConfigFields<HeroLevelsConfigRow>& HeroLevelsConfigRow::fields() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const ConfigFields<HeroLevelsConfigRow> list{
        {"heroName", &HeroLevelsConfigRow::heroName},
        {"heroID", &HeroLevelsConfigRow::heroID},
        {"Skin_1_name", &HeroLevelsConfigRow::Skin_1_name},
        {"Skin_2_name", &HeroLevelsConfigRow::Skin_2_name},
        {"Skin_3_name", &HeroLevelsConfigRow::Skin_3_name},
        {"Level_1", &HeroLevelsConfigRow::Level_1},
        {"Level_2", &HeroLevelsConfigRow::Level_2},
        {"Level_3", &HeroLevelsConfigRow::Level_3},
        {"Level_4", &HeroLevelsConfigRow::Level_4},
        {"Level_5", &HeroLevelsConfigRow::Level_5},
        {"Level_6", &HeroLevelsConfigRow::Level_6},
        {"Level_7", &HeroLevelsConfigRow::Level_7},
        {"Level_8", &HeroLevelsConfigRow::Level_8},
        {"Level_9", &HeroLevelsConfigRow::Level_9},
        {"Level_10", &HeroLevelsConfigRow::Level_10},
        {"Level_11", &HeroLevelsConfigRow::Level_11},
        {"Level_12", &HeroLevelsConfigRow::Level_12},
        {"Level_13", &HeroLevelsConfigRow::Level_13},
        {"Level_14", &HeroLevelsConfigRow::Level_14},
        {"Level_15", &HeroLevelsConfigRow::Level_15},
        {"Level_16", &HeroLevelsConfigRow::Level_16},
        {"Level_17", &HeroLevelsConfigRow::Level_17},
        {"Level_18", &HeroLevelsConfigRow::Level_18},
        {"Level_19", &HeroLevelsConfigRow::Level_19},
        {"Level_20", &HeroLevelsConfigRow::Level_20},
    };
    return list;
}

const std::string& HeroLevelsConfigRow::Level(int n) const {
    // Static because a reference is returned; an ordinary local string would be gone by then.
    static const std::string none;
    if (n < 1 || n > 20) return none;
    static const std::string_view names[] = {"Level_1", "Level_2", "Level_3", "Level_4", "Level_5", "Level_6", "Level_7", "Level_8", "Level_9", "Level_10", "Level_11", "Level_12", "Level_13", "Level_14", "Level_15", "Level_16", "Level_17", "Level_18", "Level_19", "Level_20"};
    // Index 0 holds level 1, so Level(3) reads names[2], "Level_3". The pointer is dereferenced
    // unchecked, which is why the range test comes first and each name must be one the lookup
    // finds.
    return *config_rows::field(*this, names[n - 1]);
}
