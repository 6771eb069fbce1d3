// Localised text from any bytes: four lines (language code, key, value, text)
// go through the column choice, the key spelling, the shipped table's look-up
// and the "%N%" placeholder, in time linear in the text.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "game/config/ConfigRowReader.h"
#include "game/config/LocalisationConfig.h"
#include "game/localisation/LocalisationLookup.h"

namespace {

const LocalisationConfig& shippedTable() {
    static const LocalisationConfig table = [] {
        LocalisationConfig t;
        std::ifstream in(std::string(MARKSMAN_CONTENT_DIR) + "/json/Localisation.json", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        const std::string wrapped = "{\"" + std::string(LocalisationConfig::arrayField) + "\":" + text.str() + "}";
        config_rows::readRows(wrapped, LocalisationConfig::arrayField, t.localisationConfigRow, error);
        return t;
    }();
    return table;
}

std::string_view nextLine(std::string_view& rest) {
    size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return line;
}

size_t count(std::string_view text, std::string_view part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

void checkFilled(const std::string& text, const std::string& value) {
    const std::string filled = LocalisationLookup::withValue(text, value);
    const size_t n = count(text, "%N%");
    // Each placeholder becomes the value exactly once: never more text than that.
    if (filled.size() != text.size() - 3 * n + value.size() * n) __builtin_trap();
    if (n == 0 && filled != text) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const std::string code(nextLine(rest));
    const std::string key(nextLine(rest));
    const std::string value(nextLine(rest));
    const std::string text(rest);

    const std::string_view column = LocalisationLookup::columnFor(code);
    const std::string spelled = LocalisationLookup::normalizedKey(key);
    if (spelled.size() > key.size()) __builtin_trap();  // a dotless i (two bytes) becomes one
    const std::string found = LocalisationLookup::lookup(&shippedTable(), spelled, column);
    if (column.empty() && !found.empty()) __builtin_trap();
    checkFilled(found, value);
    checkFilled(text, value);
    return 0;
}
