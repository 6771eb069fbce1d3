// The sheet converter and the nine tables from any text: the text as a
// downloaded sheet (CSV to JSON) and as a cached or shipped table (JSON rows).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Debug.h"
#include "game/config/ConfigRows.h"
#include "game/config/GoogleSheetToJson.h"
#include "game/config/SheetText.h"

namespace {

template <class Holder>
void readTable(const std::string& arrayText) {
    Holder holder;
    std::string error;
    const std::string wrapped = "{\"" + std::string(Holder::arrayField) + "\":" + arrayText + "}";
    if (config_rows::readRows(wrapped, Holder::arrayField, holder.rows(), error))
        for (const auto& row : holder.rows()) (void)config_rows::field(row, "ID");
    else if (error.empty())
        __builtin_trap();  // a table refused says why
}

void readAllTables(const std::string& text) {
    readTable<GameConfig>(text);
    readTable<PercConfig>(text);
    readTable<WeaponConfig>(text);
    readTable<ChestRoomConfig>(text);
    readTable<LootBoxConfigs>(text);
    readTable<HeroLevelsConfig>(text);
    readTable<HeroLevelsCostUpgradeConfig>(text);
    readTable<MoreTokenUpgradeConfig>(text);
    readTable<LocalisationConfig>(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (eng::Debug::setEcho(false), true);
    (void)quiet;
    const std::string text = sheet_text::asUtf8Text(std::string_view(reinterpret_cast<const char*>(data), size));
    static GoogleSheetToJson converter;
    try {
        readAllTables(converter.ConvertToArrayJson(converter.JoinMultilineCells(text)));
    } catch (const GoogleSheetToJson::ConvertError&) {
        // a sheet without its two header lines
    }
    readAllTables(text);
    eng::Debug::clear();
    return 0;
}
