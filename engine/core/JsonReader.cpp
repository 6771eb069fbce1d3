/*
 * Parses JSON by recursive descent straight into nlohmann values and falls back to the library's
 * own parser. Reader moves one cursor through the text: value picks a method by the first
 * character, and that method either steps past what it took or returns false, which ends the whole
 * attempt. JsonReader::parse then starts again from the beginning of the same text with
 * Json::parse, so a refusal here costs time but does not decide the answer. File loading is
 * separate and only fills a string.
 */
#include "engine/core/JsonReader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace eng {
namespace {

// Deeper documents go to nlohmann's parser, which does not recurse.
constexpr int kMaxDepth = 512;

// Holds pointers into the caller's text, which must outlive it. A failure leaves the cursor and
// the output part way, so a Reader serves for one document.
class Reader {
public:
    explicit Reader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    // Only whitespace may follow the value: "1 2" stops at the 2 and is refused.
    bool document(Json& out) {
        skipSpace();
        if (!value(out, 0)) return false;
        skipSpace();
        return p_ == end_;
    }

private:
    const char* p_;
    const char* end_;

    void skipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    bool literal(std::string_view word) {
        // The length is tested first so that the view never reaches past the end.
        if (size_t(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return false;
        p_ += word.size();
        return true;
    }

    // Expects whitespace to be skipped already. depth counts the containers open around the value:
    // the outermost one gets 1, so 512 nested arrays pass and the 513th is refused.
    bool value(Json& out, int depth) {
        if (p_ == end_) return false;
        switch (*p_) {
            case '{': return object(out, depth + 1);
            case '[': return array(out, depth + 1);
            case '"': {
                std::string s;
                if (!string(s)) return false;
                out = std::move(s);
                return true;
            }
            case 't':
                if (!literal("true")) return false;
                out = true;
                return true;
            case 'f':
                if (!literal("false")) return false;
                out = false;
                return true;
            case 'n':
                if (!literal("null")) return false;
                out = nullptr;
                return true;
            default: return number(out);
        }
    }

    bool object(Json& out, int depth) {
        if (depth > kMaxDepth) return false;
        ++p_;  // '{'
        out = Json::object();
        // Children are parsed directly into their slots through this reference, so no finished
        // subtree is copied.
        auto& members = out.get_ref<Json::object_t&>();
        skipSpace();
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            return true;
        }
        std::string key;
        for (;;) {
            skipSpace();
            // This also runs after a comma, so a trailing comma as in {"a":1,} fails for want of a
            // key.
            if (p_ == end_ || *p_ != '"' || !string(key)) return false;
            skipSpace();
            if (p_ == end_ || *p_ != ':') return false;
            ++p_;
            skipSpace();
            // A repeated key keeps the last value, as nlohmann's parser does.
            if (!value(members[std::move(key)], depth)) return false;
            // string() appends, and the key may still hold its text if the member already existed,
            // so it must be emptied here.
            key.clear();
            skipSpace();
            if (p_ == end_) return false;
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ != '}') return false;
            ++p_;
            return true;
        }
    }

    bool array(Json& out, int depth) {
        if (depth > kMaxDepth) return false;
        ++p_;  // '['
        out = Json::array();
        auto& items = out.get_ref<Json::array_t&>();
        skipSpace();
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            return true;
        }
        for (;;) {
            skipSpace();
            // The slot is made before its value is read. Nested arrays grow their own vectors, so
            // the reference from back() holds during the recursion. For "[1,]" the extra slot
            // meets ']' and the parse fails.
            items.emplace_back();
            if (!value(items.back(), depth)) return false;
            skipSpace();
            if (p_ == end_) return false;
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ != ']') return false;
            ++p_;
            return true;
        }
    }

    static bool digit(char c) { return c >= '0' && c <= '9'; }

    // Checks the JSON grammar by hand before converting, because from_chars by itself would take
    // forms JSON forbids, such as "01" or "1.".
    bool number(Json& out) {
        const char* start = p_;
        const char* q = p_;
        if (q != end_ && *q == '-') ++q;
        if (q == end_ || !digit(*q)) return false;
        // A leading zero stands alone: in "01" the number ends after the 0, and the caller then
        // trips over the 1.
        if (*q == '0') {
            ++q;
        } else {
            while (q != end_ && digit(*q)) ++q;
        }
        bool whole = true;
        if (q != end_ && *q == '.') {
            whole = false;
            ++q;
            if (q == end_ || !digit(*q)) return false;
            while (q != end_ && digit(*q)) ++q;
        }
        if (q != end_ && (*q == 'e' || *q == 'E')) {
            whole = false;
            ++q;
            if (q != end_ && (*q == '+' || *q == '-')) ++q;
            if (q == end_ || !digit(*q)) return false;
            while (q != end_ && digit(*q)) ++q;
        }
        p_ = q;
        if (whole) {
            // Whole numbers too big for their kind are read as floating, as nlohmann reads them.
            if (*start == '-') {
                // Negative whole numbers are stored signed and the others unsigned, so -5 and 5
                // end up as different value kinds.
                int64_t v = 0;
                auto r = std::from_chars(start, q, v);
                if (r.ec == std::errc() && r.ptr == q) {
                    out = v;
                    return true;
                }
            } else {
                uint64_t v = 0;
                auto r = std::from_chars(start, q, v);
                // 18446744073709551616 is one past the largest uint64_t, so the conversion reports
                // out of range and the text goes on to the double below.
                if (r.ec == std::errc() && r.ptr == q) {
                    out = v;
                    return true;
                }
            }
        }
        double d = 0;
        auto r = std::from_chars(start, q, d);
        // Out of range (an overflow nlohmann refuses, an underflow it rounds): its call.
        if (r.ec != std::errc() || r.ptr != q || !std::isfinite(d)) return false;
        out = d;
        return true;
    }

    static int hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // Reads exactly four hex digits and moves the cursor only when all four are good.
    bool hex4(unsigned& out) {
        if (end_ - p_ < 4) return false;
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = hex(p_[i]);
            if (h < 0) return false;
            out = out * 16 + unsigned(h);
        }
        p_ += 4;
        return true;
    }

    // Each continuation byte carries six bits and the lead byte the rest: U+20AC becomes E2 82 AC.
    static void appendUtf8(std::string& s, unsigned cp) {
        if (cp < 0x80) {
            s += char(cp);
        } else if (cp < 0x800) {
            s += char(0xC0 | (cp >> 6));
            s += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            s += char(0xE0 | (cp >> 12));
            s += char(0x80 | ((cp >> 6) & 0x3F));
            s += char(0x80 | (cp & 0x3F));
        } else {
            s += char(0xF0 | (cp >> 18));
            s += char(0x80 | ((cp >> 12) & 0x3F));
            s += char(0x80 | ((cp >> 6) & 0x3F));
            s += char(0x80 | (cp & 0x3F));
        }
    }

    bool escape(std::string& s) {
        ++p_;  // '\\'
        // The text may end right after the backslash.
        if (p_ == end_) return false;
        const char c = *p_++;
        switch (c) {
            case '"': s += '"'; return true;
            case '\\': s += '\\'; return true;
            case '/': s += '/'; return true;
            case 'b': s += '\b'; return true;
            case 'f': s += '\f'; return true;
            case 'n': s += '\n'; return true;
            case 'r': s += '\r'; return true;
            case 't': s += '\t'; return true;
            case 'u': {
                unsigned cp = 0;
                if (!hex4(cp)) return false;
                if (cp >= 0xDC00 && cp <= 0xDFFF) return false;  // a low surrogate alone
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    unsigned low = 0;
                    if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
                    p_ += 2;
                    if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
                    // Each half gives ten bits: D83D and DE00 make 0x10000 + 0xF400 + 0x200 =
                    // 0x1F600.
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                }
                appendUtf8(s, cp);
                return true;
            }
            default: return false;
        }
    }

    static bool in(unsigned char c, unsigned lo, unsigned hi) { return c >= lo && c <= hi; }

    // One well-formed UTF-8 sequence (the ranges nlohmann's lexer takes).
    bool utf8(std::string& s) {
        // Read as unsigned so the range tests work where char is signed. string() calls this only
        // with at least one byte left, so u[0] exists.
        const auto* u = reinterpret_cast<const unsigned char*>(p_);
        const size_t left = size_t(end_ - p_);
        const unsigned char c = u[0];
        size_t n = 0;
        // Lead bytes 80 to C1 and F5 to FF match no branch and leave n at 0. The narrower
        // second-byte ranges refuse overlong forms after E0 and F0, surrogates after ED, and code
        // points above 10FFFF after F4.
        if (in(c, 0xC2, 0xDF)) n = left >= 2 && in(u[1], 0x80, 0xBF) ? 2 : 0;
        else if (c == 0xE0) n = left >= 3 && in(u[1], 0xA0, 0xBF) && in(u[2], 0x80, 0xBF) ? 3 : 0;
        else if (in(c, 0xE1, 0xEC) || in(c, 0xEE, 0xEF))
            n = left >= 3 && in(u[1], 0x80, 0xBF) && in(u[2], 0x80, 0xBF) ? 3 : 0;
        else if (c == 0xED) n = left >= 3 && in(u[1], 0x80, 0x9F) && in(u[2], 0x80, 0xBF) ? 3 : 0;
        else if (c == 0xF0)
            n = left >= 4 && in(u[1], 0x90, 0xBF) && in(u[2], 0x80, 0xBF) && in(u[3], 0x80, 0xBF) ? 4 : 0;
        else if (in(c, 0xF1, 0xF3))
            n = left >= 4 && in(u[1], 0x80, 0xBF) && in(u[2], 0x80, 0xBF) && in(u[3], 0x80, 0xBF) ? 4 : 0;
        else if (c == 0xF4)
            n = left >= 4 && in(u[1], 0x80, 0x8F) && in(u[2], 0x80, 0xBF) && in(u[3], 0x80, 0xBF) ? 4 : 0;
        if (n == 0) return false;
        s.append(p_, n);
        p_ += n;
        return true;
    }

    // Starts on the opening quote and ends past the closing one. It appends to s, so the caller
    // passes an empty string.
    bool string(std::string& s) {
        ++p_;  // '"'
        // Plain runs are copied whole; escapes and multi-byte characters one by one.
        for (;;) {
            const char* run = p_;
            while (p_ != end_) {
                const auto c = static_cast<unsigned char>(*p_);
                if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
                ++p_;
            }
            s.append(run, size_t(p_ - run));
            if (p_ == end_) return false;
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                ++p_;
                return true;
            }
            // Control characters must be escaped in JSON, so a raw newline inside a string is
            // refused.
            if (c < 0x20) return false;
            // Both helpers step past what they took, so the next plain run starts right behind it.
            if (c == '\\' ? !escape(s) : !utf8(s)) return false;
        }
    }
};

}  // namespace

bool JsonReader::parseFast(std::string_view text, Json& out) {
    Reader r(text);
    if (r.document(out)) return true;
    // Whatever was built before the failure is thrown away, so the caller gets null and not half a
    // document.
    out = Json();
    return false;
}

Json JsonReader::parse(std::string_view text) {
    Json doc;
    if (parseFast(text, doc)) return doc;
    return Json::parse(text.begin(), text.end(), nullptr, false);
}

bool JsonReader::readFile(const std::string& path, std::string& out) {
    // Opening at the end makes tellg give the size. Binary mode keeps that size equal to the bytes
    // read, with no line-end translation.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    out.resize(size_t(size));
    in.seekg(0);
    // An empty file skips the read and succeeds with an empty string. After a short read the
    // result is false and out must not be used.
    if (size > 0 && !in.read(out.data(), size)) return false;
    return true;
}

}  // namespace eng
