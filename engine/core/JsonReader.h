#pragma once
// Content files parsed fast: a direct reader into Json that gives the same
// document as `Json::parse(text, nullptr, false)`, the same value kinds too
// (unsigned, signed and floating numbers), about twice as fast on the big
// level scenes. Whatever it does not take as it stands (malformed text,
// a number out of range, very deep nesting, a byte-order mark) goes to
// nlohmann's own parser, so errors and the rare cases answer exactly as
// before: a discarded value for text that is not JSON.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/ContentValue.h"

namespace eng {

class JsonReader {
public:
    // The document, or a discarded value (is_discarded()) when it is not JSON.
    static Json parse(std::string_view text);
    // The whole file's bytes; false when it cannot be read.
    static bool readFile(const std::string& path, std::string& out);

    // Only the fast reader: false where it would hand over to nlohmann.
    // Tests hold it to nlohmann's answers.
    static bool parseFast(std::string_view text, Json& out);
};

}  // namespace eng
