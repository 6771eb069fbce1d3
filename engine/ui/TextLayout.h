#pragma once
// Lays rich text out in a rectangle: words wrap at the width (CJK text
// breaks between any two characters), lines stack by the line height ×
// spacing, and the block is aligned inside the rectangle. Pure geometry in
// the rectangle's own units, so tests can measure it.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"

namespace eng {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct TextSettings {
    int fontSize = 14;
    float lineSpacing = 1;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;             // else lines run past the width
    bool truncate = false;        // drop lines below the rectangle
    bool richText = true;
    Color color{1, 1, 1, 1};
    bool operator==(const TextSettings&) const = default;
};

struct PlacedGlyph {
    Rect quad;        // own units
    Vec2 uvMin, uvMax;
    Color color;
};

// Where a linked character sits: its whole cell on its line, so a tap
// between the strokes of a character still lands on it.
struct LinkBox {
    Rect box;  // own units
    int link;  // index into TextLayoutResult::links
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;
    std::vector<float> lineWidths;
    float width = 0;   // widest line
    float height = 0;  // all lines
    bool fits = true;  // nothing ran past the rectangle
    std::vector<std::string> links;  // ids of the <link> spans, in order of appearance
    std::vector<LinkBox> linkBoxes;
    // The id of the link at a point in own units, "" for none.
    std::string linkAt(const Vec2& point) const;
};

class TextLayout {
public:
    static TextLayoutResult layout(Font& font, const std::string& text, const TextSettings& settings, const Rect& area);
    // Width and height of the text on one unbounded line per paragraph.
    static Vec2 preferredSize(Font& font, const std::string& text, const TextSettings& settings);
};

}  // namespace eng
