/*
 * Holds the text table as plain strings, one struct per row, inside a holder that exposes its rows
 * under the same names as the other tables.
 */
#pragma once
// Localised texts: ID is the key, one column per language.
#include <string>
#include <string_view>
#include <vector>

#include "game/config/ConfigRows.h"

struct LocalisationConfigRow {
    std::string ID, eng, rus, german, spanish, portuguese, chinese, chinese_traditional, french,
        japanese, korean, italian, polish, turkish, thai, vietnamese, portuguese_brazil,
        spanish_la, indonesian, malay, info;

    static const ConfigFields<LocalisationConfigRow>& fields();
};

struct LocalisationConfig {
    using Row = LocalisationConfigRow;
    // Equals the name of the vector below; keep the two alike when renaming.
    static constexpr std::string_view arrayField = "localisationConfigRow";
    std::vector<LocalisationConfigRow> localisationConfigRow;
    // Gives the live vector, not a copy, so changes through it alter the table.
    std::vector<LocalisationConfigRow>& rows() { return localisationConfigRow; }
    const std::vector<LocalisationConfigRow>& rows() const { return localisationConfigRow; }
};
