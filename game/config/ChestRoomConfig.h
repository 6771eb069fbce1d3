/*
 * Declares a chest room row of plain strings and the table that holds such rows.
 */
#pragma once
// Chest rooms: row = chest room number - 1.
#include <string>
#include <string_view>
#include <vector>

#include "game/config/ConfigRows.h"

struct ChestRoomConfigs {
    std::string chestroomId, minMoney, maxMoney, freePart, paidPart;

    static const ConfigFields<ChestRoomConfigs>& fields();
};

// The table loaders are templates and rely on arrayField and rows() being present under these
// names.
struct ChestRoomConfig {
    using Row = ChestRoomConfigs;
    static constexpr std::string_view arrayField = "chestRooms";
    std::vector<ChestRoomConfigs> chestRooms;
    std::vector<ChestRoomConfigs>& rows() { return chestRooms; }
    const std::vector<ChestRoomConfigs>& rows() const { return chestRooms; }
};
