/*
 * Cleans text on its way from a downloaded sheet to JSON: bytes are made valid UTF-8, split into
 * lines, trimmed and escaped cell by cell. The functions keep no state and return new strings, so
 * they can be used in any combination.
 */
#include "game/config/SheetText.h"

#include <cctype>
#include <cstdio>

namespace sheet_text {

std::string trim(std::string_view s) {
    // Half-open range b..e; for text of white space alone the two meet and the result is empty.
    // The unsigned char casts are needed because isspace is undefined for negative values.
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

std::string replaceAll(std::string s, std::string_view from, std::string_view to) {
    // An empty pattern is found at every position, so the loop would never end.
    if (from.empty()) return s;
    // The search resumes after the inserted text, so replacing "a" with "aa" does not match its
    // own output.
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

bool iequals(std::string_view a, std::string_view b) {
    // Also makes b[i] valid for each index of a.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        lines.emplace_back(text.substr(start, i - start));
        // Takes "\r\n" as one ending: "a\r\nb" gives "a" and "b", with no empty line between.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // Keeps a last line without a terminator. Empty lines in the middle are kept too, and empty
    // text gives no lines.
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

namespace {
// Length of the valid UTF-8 sequence at s[i], or 0.
size_t utf8Length(std::string_view s, size_t i) {
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    size_t n;
    uint32_t cp;
    if (c < 0x80) return 1;
    // The lead byte sets the length and gives the top bits. C0 and C1 are left out since they
    // could only start overlong forms.
    if (c >= 0xC2 && c <= 0xDF) { n = 2; cp = c & 0x1F; }
    else if (c >= 0xE0 && c <= 0xEF) { n = 3; cp = c & 0x0F; }
    else if (c >= 0xF0 && c <= 0xF4) { n = 4; cp = c & 0x07; }
    else return 0;
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not text.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}
bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
}  // namespace

std::string asUtf8Text(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        size_t n = utf8Length(bytes, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            // Moves on by one byte only, so valid text right after a bad byte is not lost.
            ++i;
        } else {
            out.append(bytes.substr(i, n));
            i += n;
        }
    }
    return out;
}

std::string escapeForJsonString(std::string_view cell) {
    std::string out;
    out.reserve(cell.size());
    for (size_t i = 0; i < cell.size(); ++i) {
        char c = cell[i];
        if (c == '\\') {
            char next = i + 1 < cell.size() ? cell[i + 1] : '\0';
            bool unicode = next == 'u' && i + 5 < cell.size() && isHex(cell[i + 2]) && isHex(cell[i + 3]) &&
                           isHex(cell[i + 4]) && isHex(cell[i + 5]);
            if (unicode || (next && std::string_view("\"\\/bfnrt").find(next) != std::string_view::npos)) {
                out += c;
                out += next;
                // Skips the second character, or the quote in \" would be escaped again.
                ++i;
            } else {
                // Also covers a backslash at the end of the cell, which would otherwise escape the
                // closing quote of the JSON string.
                out += "\\\\";
            }
        } else if (c == '"') {
            out += "\\\"";
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace sheet_text
