/*
 * Pairs the perk columns with their members; all five, cost and value included, are kept as text.
 */
#include "game/config/PercConfig.h"

const ConfigFields<PercConfigs>& PercConfigs::fields() {
    static const ConfigFields<PercConfigs> list{
        {"percId", &PercConfigs::percId},
        {"percName", &PercConfigs::percName},
        {"tir", &PercConfigs::tir},
        {"cost", &PercConfigs::cost},
        {"value", &PercConfigs::value},
    };
    return list;
}
