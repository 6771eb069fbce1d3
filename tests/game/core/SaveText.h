/*
 * Turns the fields of a save record into strings, so that a whole record can be compared as a map
 * and a mismatch names its field. saveText walks the record's own field list and hands each member
 * pointer to saveFieldText, which picks the notation from the member's type at compile time.
 */
#pragma once
// Save fields as text, in the same notation the mono helper prints, so
// records from either side compare field by field.
#include <charconv>
#include <map>
#include <string>

#include "game/core/Save.h"

namespace test {

inline std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// The last branch takes the optional lists: an absent list gives null, an empty one [], and the
// numbers 1 and 2 give [1,2].
inline std::string saveFieldText(const Save& s, const Save::FieldPtr& ptr) {
    return std::visit([&](auto p) -> std::string {
        const auto& v = s.*p;
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, int32_t>) {
            return std::to_string(v);
        } else if constexpr (std::is_same_v<T, float>) {
            char buf[32];
            // Without a precision to_chars writes the shortest text that reads back as the same
            // float, so 2.5 gives 2.5 with no trailing zeros.
            auto r = std::to_chars(buf, buf + sizeof buf, v);
            return std::string(buf, r.ptr);
        } else if constexpr (std::is_same_v<T, bool>) {
            return v ? "true" : "false";
        } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
            return v ? quoted(*v) : "null";
        } else {
            if (!v) return "null";
            std::string out = "[";
            for (size_t i = 0; i < v->size(); ++i) {
                if (i) out += ",";
                if constexpr (std::is_same_v<T, std::optional<std::vector<std::string>>>) out += quoted((*v)[i]);
                else out += std::to_string((*v)[i]);
            }
            return out + "]";
        }
    }, ptr);
}

// Field name -> text, in file order.
inline std::map<std::string, std::string> saveText(const Save& s) {
    std::map<std::string, std::string> out;
    for (const Save::Field& f : Save::fields()) out[f.name] = saveFieldText(s, f.ptr);
    return out;
}

}  // namespace test
