#pragma once
// Reads a table's rows from the sheet's JSON into the row classes of
// ConfigRows.h. Only the loaders include it, so the tables' headers stay
// free of the JSON parser.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/config/ConfigRows.h"

namespace config_rows {

// Deeper than any cell a sheet's "[]" or "{}" wrapping makes.
constexpr size_t kMaxCellDepth = 32;

// True when no array or object inside `v` is nested deeper than `limit`;
// looked at without recursion, since the text may come from a cache file.
inline bool nestedAtMost(const nlohmann::json& v, size_t limit) {
    std::vector<std::pair<const nlohmann::json*, size_t>> todo{{&v, 0}};
    while (!todo.empty()) {
        auto [j, depth] = todo.back();
        todo.pop_back();
        if (!j->is_structured()) continue;
        if (depth >= limit) return false;
        for (const auto& child : *j) todo.emplace_back(&child, depth + 1);
    }
    return true;
}

// Cells are strings in the sheets, but a column written without wrapping
// arrives as a bare number or boolean, and a wrapped one as an array or
// object; keep its text. A cell nested beyond reason reads as empty.
inline std::string cellText(const nlohmann::json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return {};
    if (v.is_structured() && !nestedAtMost(v, kMaxCellDepth)) return {};
    return v.dump();
}

template <class Row>
Row readRow(const nlohmann::json& obj) {
    Row row;
    if (!obj.is_object()) return row;
    for (const auto& [name, member] : Row::fields()) {
        auto it = obj.find(std::string(name));
        if (it != obj.end()) row.*member = cellText(*it);
    }
    return row;
}

// The rows of an already parsed array (anything else gives none).
template <class Row>
void readRows(const nlohmann::json& array, std::vector<Row>& out) {
    out.clear();
    if (!array.is_array()) return;
    out.reserve(array.size());
    for (const auto& element : array) out.push_back(readRow<Row>(element));
}

// The rows of `arrayMember` in a wrapped document ("{\"contracts\":[...]}").
// False with a reason when the text is not such a document.
template <class Row>
bool readRows(const std::string& wrapped, std::string_view arrayMember, std::vector<Row>& out, std::string& error) {
    out.clear();
    nlohmann::json doc = nlohmann::json::parse(wrapped, nullptr, false);
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    auto it = doc.find(std::string(arrayMember));
    if (it == doc.end() || !it->is_array()) {
        error = "not a JSON array";
        return false;
    }
    readRows(*it, out);
    return true;
}

}  // namespace config_rows
