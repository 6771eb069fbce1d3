/*
 * Places rich text in a rectangle in three passes: styledItems() turns runs into characters with
 * glyph, advance and colour, breakLines() groups them into lines, and layout() stacks the lines
 * and emits a quad for each visible glyph. Links travel as an index on each character and end as
 * boxes that linkAt() searches. y grows upwards, so lines are stacked from the top by subtracting
 * their heights.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
struct Item {
    char32_t code;
    const Glyph* glyph;  // nullptr: nothing to draw (space, missing character)
    float advance;
    int size;
    Color color;
    int link;  // -1: not in a link
};

// maxSize is the largest font size met on the line and sets its height; 0 means no character has
// set it yet.
struct Line {
    std::vector<Item> items;
    float width = 0;
    int maxSize = 0;
};

bool isCjk(char32_t c) { return c >= 0x2E80 && c <= 0x9FFF ? true : (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF); }
bool isSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

float measure(const std::vector<Item>& items, size_t from, size_t to) {
    float w = 0;
    for (size_t i = from; i < to; ++i) w += items[i].advance;
    return w;
}

// Splits styled characters into lines, wrapping at the width when asked.
std::vector<Line> breakLines(std::vector<Item> all, const TextSettings& s, float width) {
    std::vector<Line> lines(1);
    // Closes the open line and opens an empty one behind it, so lines.back() is the open line from
    // then on.
    auto finish = [&](std::vector<Item> items) {
        Line& l = lines.back();
        // Trailing spaces take no room at a line end.
        while (!items.empty() && isSpace(items.back().code)) items.pop_back();
        l.items = std::move(items);
        l.width = measure(l.items, 0, l.items.size());
        lines.emplace_back();
    };
    std::vector<Item> cur;
    float x = 0;
    for (const Item& it : all) {
        if (it.code == U'\n') {
            // The break itself has a size, so a blank line is as tall as the run it stands in.
            int keep = std::max(it.size, lines.back().maxSize);
            finish(std::move(cur));
            lines[lines.size() - 2].maxSize = std::max(lines[lines.size() - 2].maxSize, keep);
            cur.clear();
            x = 0;
            continue;
        }
        lines.back().maxSize = std::max(lines.back().maxSize, it.size);
        // A space never forces a wrap, and the first character of a line stays even when it alone
        // is too wide. With width 50 and advances of 10, the e of "ab cdef" would reach 60: the
        // line closes as "ab" and "cd" moves down, leaving x at 20.
        if (s.wrap && !cur.empty() && !isSpace(it.code) && x + it.advance > width + 0.01f) {
            // Break at the last space or between CJK characters; else before this character.
            size_t cut = cur.size();
            for (size_t i = cur.size(); i-- > 0;) {
                if (isSpace(cur[i].code)) {
                    cut = i + 1;
                    break;
                }
                if (isCjk(cur[i].code) || (i + 1 < cur.size() && isCjk(cur[i + 1].code))) {
                    cut = i + 1;
                    break;
                }
            }
            // A CJK character may start a line, so nothing before it has to move down.
            if (isCjk(it.code)) cut = cur.size();
            std::vector<Item> rest(cur.begin() + long(cut), cur.end());
            cur.resize(cut);
            // The next line starts from this size, so it is tall enough for the characters moved
            // down to it.
            int size = lines.back().maxSize;
            finish(std::move(cur));
            lines.back().maxSize = size;
            cur = std::move(rest);
            while (!cur.empty() && isSpace(cur.front().code)) cur.erase(cur.begin());
            x = measure(cur, 0, cur.size());
        }
        cur.push_back(it);
        x += it.advance;
    }
    finish(std::move(cur));
    lines.pop_back();
    return lines;
}

// Spans with the same link id share one entry in links.
std::vector<Item> styledItems(Font& font, const std::string& text, const TextSettings& s,
                              std::vector<std::string>& links) {
    std::vector<Item> items;
    for (const TextRun& run : RichText::parse(text, s.richText)) {
        int size = run.size > 0 ? run.size : s.fontSize;
        int link = -1;
        if (!run.link.empty()) {
            auto it = std::find(links.begin(), links.end(), run.link);
            link = int(it - links.begin());
            if (it == links.end()) links.push_back(run.link);
        }
        // A run's own colour still fades with the label: alpha 0.5 under a label alpha of 0.5
        // draws at 0.25.
        Color c = run.hasColor ? Color{run.color.r, run.color.g, run.color.b, run.color.a * s.color.a} : s.color;
        for (char32_t code : run.text) {
            if (code == U'\r') continue;
            const Glyph* g = code == U'\n' ? nullptr : font.glyph(code == U'\t' ? U' ' : code, size, run.bold);
            float adv = g ? g->advance : 0;
            if (!g && code != U'\n') {
                // A character the font lacks keeps its room as a space.
                if (const Glyph* sp = font.glyph(U' ', size, false)) adv = sp->advance;
            }
            items.push_back({code, g, adv, size, c, link});
        }
    }
    return items;
}
}  // namespace

TextLayoutResult TextLayout::layout(Font& font, const std::string& text, const TextSettings& s, const Rect& area) {
    TextLayoutResult out;
    std::vector<Line> lines = breakLines(styledItems(font, text, s, out.links), s, area.width);
    std::vector<float> heights;
    for (Line& l : lines) {
        // An empty line, such as the one after a final newline, gets the default size.
        if (l.maxSize == 0) l.maxSize = s.fontSize;
        heights.push_back(font.lineHeight(l.maxSize) * s.lineSpacing);
        out.height += heights.back();
        out.width = std::max(out.width, l.width);
        out.lineWidths.push_back(l.width);
    }
    // Without wrapping the width isn't checked, so only the height can make best fit shrink the
    // text.
    out.fits = out.height <= area.height + 0.5f && (!s.wrap || out.width <= area.width + 0.5f);
    // The enum runs row by row: MiddleRight is 5, so col is 2 and row is 1.
    int col = int(s.alignment) % 3, row = int(s.alignment) / 3;
    float top = row == 0 ? area.y + area.height
              : row == 1 ? area.y + area.height * 0.5f + out.height * 0.5f
                         : area.y + out.height;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        float baseline = top - font.ascender(l.maxSize);
        float lineBottom = top - heights[li];
        top -= heights[li];
        // top has already moved on, and width, height and fits still count the dropped lines.
        if (s.truncate && lineBottom < area.y - 0.5f) continue;
        float x = col == 0 ? area.x : col == 1 ? area.x + (area.width - l.width) * 0.5f : area.x + area.width - l.width;
        for (const Item& it : l.items) {
            if (it.link >= 0) out.linkBoxes.push_back({{x, lineBottom, it.advance, heights[li]}, it.link});
            if (it.glyph && it.glyph->size.x > 0) {
                const Glyph& g = *it.glyph;
                out.glyphs.push_back({{x + g.offset.x, baseline + g.offset.y, g.size.x, g.size.y}, g.uvMin, g.uvMax, it.color});
            }
            x += it.advance;
        }
    }
    return out;
}

std::string TextLayoutResult::linkAt(const Vec2& p) const {
    for (const LinkBox& b : linkBoxes)
        if (b.box.contains(p)) return links[size_t(b.link)];
    return {};
}

Vec2 TextLayout::preferredSize(Font& font, const std::string& text, const TextSettings& settings) {
    TextSettings s = settings;
    s.wrap = false;
    s.truncate = false;
    // The huge area affects only glyph positions and fits, and neither is used here.
    TextLayoutResult r = layout(font, text, s, {0, 0, 1e9f, 1e9f});
    return {r.width, r.height};
}

}  // namespace eng
