// The save record from any bytes: rejected with a reason or read; a record
// read survives repair and writes back to bytes that read as the same record.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/core/Save.h"
#include "game/core/SaveSerializer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why;
    auto save = SaveSerializer::fromBytes(std::string_view(reinterpret_cast<const char*>(data), size), &why);
    if (!save) {
        if (why.empty()) __builtin_trap();
        return 0;
    }
    const std::string once = SaveSerializer::toBytes(*save);
    auto back = SaveSerializer::fromBytes(once, &why);
    if (!back || SaveSerializer::toBytes(*back) != once) __builtin_trap();  // our own bytes always read back the same
    Save repaired = *save;
    repaired.repair();
    repaired.repairOpenSkinPers();
    repaired.repairLootBoxHeroOpen();
    repaired.repairHeroes();
    if (!SaveSerializer::fromBytes(SaveSerializer::toBytes(repaired), &why)) __builtin_trap();
    return 0;
}
