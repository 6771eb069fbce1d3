#pragma once
// A table's rows: every row class is plain strings, and lists its fields by
// member name. The reader (ConfigRowReader.h) fills a field from the JSON
// member of the same name and leaves it empty when the member is missing.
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

}  // namespace config_rows
