/*
 * Pairs the five JSON member names with the string members of a chest room row, for filling and
 * lookup by name.
 */
#include "game/config/ChestRoomConfig.h"

const ConfigFields<ChestRoomConfigs>& ChestRoomConfigs::fields() {
    static const ConfigFields<ChestRoomConfigs> list{
        {"chestroomId", &ChestRoomConfigs::chestroomId},
        {"minMoney", &ChestRoomConfigs::minMoney},
        {"maxMoney", &ChestRoomConfigs::maxMoney},
        {"freePart", &ChestRoomConfigs::freePart},
        {"paidPart", &ChestRoomConfigs::paidPart},
    };
    return list;
}
