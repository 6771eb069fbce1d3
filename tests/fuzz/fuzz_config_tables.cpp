// The sheet converter and the nine tables from any text: the text as a
// downloaded sheet (CSV to JSON) and as a cached or shipped table (JSON rows).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Debug.h"
#include "game/config/ConfigRowReader.h"
#include "game/config/GoogleSheetToJson.h"
#include "game/config/SheetText.h"

namespace {

template <class Holder>
void rowsFrom(const nlohmann::json& array) {
    Holder holder;
    config_rows::readRows(array, holder.rows());
    for (const auto& row : holder.rows()) (void)config_rows::field(row, "ID");
}

// The text is parsed once, the way the game reads a table, and the parsed
// array then fills all nine row kinds: the same reading of every cell at a
// ninth of the parsing.
void readAllTables(const std::string& arrayText) {
    const nlohmann::json array = nlohmann::json::parse(arrayText, nullptr, false);
    if (array.is_discarded()) return;
    rowsFrom<GameConfig>(array);
    rowsFrom<PercConfig>(array);
    rowsFrom<WeaponConfig>(array);
    rowsFrom<ChestRoomConfig>(array);
    rowsFrom<LootBoxConfigs>(array);
    rowsFrom<HeroLevelsConfig>(array);
    rowsFrom<HeroLevelsCostUpgradeConfig>(array);
    rowsFrom<MoreTokenUpgradeConfig>(array);
    rowsFrom<LocalisationConfig>(array);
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
