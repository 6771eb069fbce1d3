/*
 * Turns marked-up UTF-8 into runs of uniformly styled text. The input is first decoded to code
 * points, so positions count characters, and then scanned once from left to right. A recognised
 * tag ends the current run and changes a bold counter or one of three stacks, and the next run
 * takes its style from what is then on top. Each kind of tag nests on its own, so closing bold
 * inside a colour leaves the colour in force. strip() runs the same parser and joins the texts, so
 * both agree on what counts as a tag.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace eng {

std::u32string RichText::decodeUtf8(const std::string& s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits tell how many bytes follow: 0xE2 >> 4 is 14, so two more. A
        // byte that cannot start a character gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        // The last byte of the sequence must lie inside the string: a lead byte at index 1 of 3
        // that needs two more fails, as 1 + 2 is not below 3.
        bool ok = extra >= 0 && i + size_t(extra) < s.size() + (extra == 0 ? 1 : 0);
        for (int k = 1; ok && k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((cc >> 6) != 2) ok = false;
            else cp = (cp << 6) | (cc & 0x3F);
        }
        // Four-byte forms can hold values beyond the last Unicode code point, hence the range
        // test. Only one byte is skipped on failure, so a lead byte followed by a plain A gives a
        // replacement and then the A.
        if (!ok || cp > 0x10FFFF) {
            out.push_back(0xFFFD);  // a broken byte shows as a replacement, the rest survives
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

// Each trailing byte carries six bits under the mark 0x80: 0x20AC becomes E2 82 AC.
std::string RichText::encodeUtf8(const std::u32string& t) {
    std::string out;
    for (char32_t c : t) {
        if (c < 0x80) out += char(c);
        else if (c < 0x800) out += {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
        else if (c < 0x10000)
            out += {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
        else
            out += {char(0xF0 | (c >> 18)), char(0x80 | ((c >> 12) & 0x3F)), char(0x80 | ((c >> 6) & 0x3F)),
                    char(0x80 | (c & 0x3F))};
    }
    return out;
}

// Case is ignored, and out is left alone when the name is unknown.
bool RichText::colorByName(const std::string& name, Color& out) {
    static const std::pair<const char*, Color> kNames[] = {
        {"white", {1, 1, 1, 1}},        {"black", {0, 0, 0, 1}},      {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},     {"lime", {0, 1, 0, 1}},       {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 0.92f, 0.016f, 1}}, {"orange", {1, 0.65f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"cyan", {0, 1, 1, 1}},      {"magenta", {1, 0, 1, 1}},
    };
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (auto& [n, c] : kNames)
        if (lower == n) {
            out = c;
            return true;
        }
    return false;
}

namespace {
enum class TagKind { Bold, Color, Size, Link };

// Filled by readTag. Several members have no initial value, so the tag may be read only after
// readTag has returned true.
struct Tag {
    TagKind kind;
    bool closing;
    Color color;
    int size = 0;
    std::string link;
    size_t length;  // characters of the tag
};

// Gives exactly one char per code point, so positions in the narrowed body match those in the
// source. A character outside ASCII becomes a question mark and cannot complete a tag name.
std::string narrow(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) out += c < 0x80 ? char(c) : '?';
    return out;
}

// Longer than any tag we recognise (a quoted link address is the longest).
constexpr size_t kMaxTagBody = 256;

// A recognised tag at position i, whose first ">" at or after i is at `end`
// (npos for none), or false. Looks at no more than a tag's length, so a text
// full of "<" parses in linear time.
bool readTag(const std::u32string& s, size_t i, size_t end, Tag& tag) {
    if (end == std::u32string::npos || end - i - 1 > kMaxTagBody) return false;
    std::string body = narrow(s.substr(i + 1, end - i - 1));
    // Both brackets count, so parse() can step over the whole tag by adding this length.
    tag.length = end - i + 1;
    tag.closing = !body.empty() && body[0] == '/';
    if (tag.closing) body.erase(0, 1);
    // The slash is already gone, so this one test serves both opening and closing bold.
    if (body == "b") {
        tag.kind = TagKind::Bold;
        return true;
    }
    if (tag.closing && (body == "color" || body == "size" || body == "link")) {
        tag.kind = body == "color" ? TagKind::Color : body == "size" ? TagKind::Size : TagKind::Link;
        return true;
    }
    if (tag.closing) return false;
    if (body.rfind("color=", 0) == 0) {
        std::string v = body.substr(6);
        // The size test keeps a single quote character from passing as both the opening and the
        // closing one.
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
        tag.kind = TagKind::Color;
        return Color::parseHex(v, tag.color) || RichText::colorByName(v, tag.color);
    }
    // A match guarantees at least five characters after the bracket, so end - i - 6 cannot wrap
    // below zero.
    if (body.rfind("link=", 0) == 0) {
        // The id keeps its characters as written (addresses are ASCII).
        std::u32string v = s.substr(i + 6, end - i - 6);
        if (v.size() >= 2 && (v.front() == U'"' || v.front() == U'\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
        // An empty id would look the same as no link in a TextRun, so such a tag stays text.
        if (v.empty()) return false;
        tag.kind = TagKind::Link;
        tag.link = RichText::encodeUtf8(v);
        return true;
    }
    if (body.rfind("size=", 0) == 0) {
        std::string v = body.substr(5);
        int n = 0;
        auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
        // The parser must have consumed the whole value, so "12px" is refused. Zero is refused
        // too, since a run's size of 0 means the text's own size.
        if (ec != std::errc() || p != v.data() + v.size() || n <= 0 || n > 500) return false;
        tag.kind = TagKind::Size;
        tag.size = n;
        return true;
    }
    return false;
}
}  // namespace

std::vector<TextRun> RichText::parse(const std::string& utf8, bool richText) {
    std::u32string s = decodeUtf8(utf8);
    std::vector<TextRun> runs;
    TextRun cur;
    if (!richText) {
        cur.text = s;
        if (!cur.text.empty()) runs.push_back(cur);
        return runs;
    }
    int boldDepth = 0;
    std::vector<Color> colors;
    std::vector<int> sizes;
    std::vector<std::string> links;
    // Clears only the text; the style stays until the tag handling sets it again. Adjacent tags
    // leave no empty runs behind.
    auto flush = [&] {
        if (!cur.text.empty()) runs.push_back(cur);
        cur.text.clear();
    };
    // The first ">" at or after i; searched again only once i has passed it.
    size_t nextClose = 0;
    bool closeKnown = false;
    for (size_t i = 0; i < s.size();) {
        Tag tag;
        bool ok = false;
        if (s[i] == U'<') {
            // A result of npos is kept for good: with no closing bracket after i there is none
            // after a later i either.
            if (!closeKnown || (nextClose != std::u32string::npos && nextClose < i)) {
                nextClose = s.find(U'>', i);
                closeKnown = true;
            }
            ok = readTag(s, i, nextClose, tag);
        }
        // Closing tags with nothing open stay literal, as does anything unrecognised.
        if (ok && tag.closing) {
            ok = (tag.kind == TagKind::Bold && boldDepth > 0) || (tag.kind == TagKind::Color && !colors.empty()) ||
                 (tag.kind == TagKind::Size && !sizes.empty()) || (tag.kind == TagKind::Link && !links.empty());
        }
        if (!ok) {
            // Only one character is taken as text, so a tag starting right after a stray opening
            // bracket is still found.
            cur.text.push_back(s[i]);
            ++i;
            continue;
        }
        // Must come before the state changes, because the text gathered so far belongs to the old
        // style.
        flush();
        switch (tag.kind) {
            case TagKind::Bold: boldDepth += tag.closing ? -1 : 1; break;
            case TagKind::Color:
                if (tag.closing) colors.pop_back();
                else colors.push_back(tag.color);
                break;
            case TagKind::Size:
                if (tag.closing) sizes.pop_back();
                else sizes.push_back(tag.size);
                break;
            case TagKind::Link:
                if (tag.closing) links.pop_back();
                else links.push_back(tag.link);
                break;
        }
        // The style is rebuilt from the tops of the stacks, so closing an inner size 20 brings
        // back an outer size 30.
        cur.bold = boldDepth > 0;
        cur.hasColor = !colors.empty();
        cur.color = colors.empty() ? Color{1, 1, 1, 1} : colors.back();
        cur.size = sizes.empty() ? 0 : sizes.back();
        cur.link = links.empty() ? std::string() : links.back();
        i += tag.length;
    }
    // Emits the text after the last tag; an opening tag that was never closed styles everything up
    // to here.
    flush();
    return runs;
}

// Broken bytes in the input come out as the encoded replacement character, since the text passes
// through decodeUtf8().
std::string RichText::strip(const std::string& utf8) {
    std::u32string all;
    for (const TextRun& r : parse(utf8, true)) all += r.text;
    return encodeUtf8(all);
}

}  // namespace eng
