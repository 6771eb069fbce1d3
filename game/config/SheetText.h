#pragma once
// Text helpers of the sheet converter.
#include <string>
#include <string_view>
#include <vector>

namespace sheet_text {

// White space removed from both ends.
std::string trim(std::string_view s);
std::string replaceAll(std::string s, std::string_view from, std::string_view to);
// ASCII case-insensitive equality ("ignore" == "IGNORE").
bool iequals(std::string_view a, std::string_view b);

// Lines ending at "\n", "\r" or "\r\n"; a final terminator opens no extra line.
std::vector<std::string> splitLines(std::string_view text);

// A downloaded body as UTF-8 text: a byte-order mark is dropped and invalid
// sequences become U+FFFD.
std::string asUtf8Text(std::string_view bytes);

// A cell placed inside a JSON string. Escapes the sheet already carries
// ("\n" for a line break) pass through unchanged; a bare quote, a stray
// backslash or a control character is escaped, so one cell cannot break the
// whole table.
std::string escapeForJsonString(std::string_view cell);

}  // namespace sheet_text
