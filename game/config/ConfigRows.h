#pragma once
// How a table's rows are read: every row class is plain strings, and lists
// its fields by member name. The reader fills a field from the JSON member of
// the same name and leaves it empty when the member is missing.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

template <class Row>
using ConfigFields = std::vector<std::pair<std::string_view, std::string Row::*>>;

namespace config_rows {

// Field `name` of a row, or nullptr when the row class has no such field.
template <class Row>
const std::string* field(const Row& row, std::string_view name) {
    for (const auto& [fieldName, member] : Row::fields())
        if (fieldName == name) return &(row.*member);
    return nullptr;
}

// Cells are strings in the sheets, but a column written without wrapping
// arrives as a bare number or boolean; keep its text.
inline std::string cellText(const nlohmann::json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return {};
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
    out.reserve(it->size());
    for (const auto& element : *it) out.push_back(readRow<Row>(element));
    return true;
}

}  // namespace config_rows
