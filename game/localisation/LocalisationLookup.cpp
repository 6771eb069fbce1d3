/*
 * Turns a language code into a column name, and a key plus that column into text. The functions
 * keep no state and report failure as an empty result, so an unknown code passes through lookup
 * and withValue and ends as empty text.
 */
#include "game/localisation/LocalisationLookup.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "game/config/ConfigRows.h"

namespace {

// Left to right, matches never overlapping; built in one pass, so a text made
// of nothing but placeholders costs no more than its length.
std::string replaceAll(const std::string& s, std::string_view from, std::string_view to) {
    // An empty `from` would match at the same place for ever, and the loop would not end.
    if (from.empty()) return s;
    std::string out;
    size_t done = 0;
    // For "a%N%b" and "5" it appends "a" and "5", sets `done` to 4 and leaves "b" for the tail.
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, done)) {
        out.append(s, done, at - done);
        out.append(to);
        done = at + from.size();
    }
    if (done == 0) return s;
    out.append(s, done, std::string::npos);
    return out;
}

}  // namespace

// The returned view points at string literals, so it outlives `code`. The list is matched by exact
// case: "EN" has a column, "en" has none.
std::string_view LocalisationLookup::columnFor(const std::string& code) {
    static const std::pair<std::string_view, std::string_view> exact[] = {
        {"zh-CHT", "chinese"},     {"zh-CN", "chinese"},           {"zh-Hans", "chinese"},
        {"zh-Hant", "chinese"},    {"zh-HK", "chinese"},           {"zh-hk", "chinese"},
        {"EN", "eng"},             {"ru-RU", "rus"},               {"de-DE", "german"},
        {"es-ES", "spanish"},      {"es-MX", "spanish_la"},        {"pt-PT", "portuguese"},
        {"pt-BR", "portuguese_brazil"}, {"fr-FR", "french"},       {"it-IT", "italian"},
        {"ja-JP", "japanese"},     {"ko-KR", "korean"},            {"pl-PL", "polish"},
        {"tr-TR", "turkish"},      {"th-TH", "thai"},              {"id-ID", "indonesian"},
    };
    std::string_view column;
    for (const auto& [c, col] : exact)
        if (c == code) column = col;
    std::string upper = code;
    // toupper is undefined for negative values, hence the unsigned char.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char ch) { return std::toupper(ch); });
    // Found anywhere in the code and in either case, and stronger than the list: "ms-my" gives
    // "malay".
    if (upper.find("MY") != std::string::npos)
        column = "malay";
    else if (upper.find("VN") != std::string::npos)
        column = "vietnamese";
    return column;
}

// The two bytes are the dotless i in UTF-8.
std::string LocalisationLookup::normalizedKey(const std::string& key) { return replaceAll(key, "\xC4\xB1", "i"); }

// The first row with the key decides; if the column is unknown there, later rows are not tried.
std::string LocalisationLookup::lookup(const LocalisationConfig* table, const std::string& key,
                                       std::string_view column) {
    if (!table || column.empty()) return {};
    for (const auto& row : table->localisationConfigRow) {
        if (row.ID != key) continue;
        const std::string* text = config_rows::field(row, column);
        return text ? *text : std::string();
    }
    return {};
}

std::string LocalisationLookup::withValue(const std::string& text, const std::string& value) {
    if (text.find("%N%") == std::string::npos) return text;
    return replaceAll(text, "%N%", value);
}
