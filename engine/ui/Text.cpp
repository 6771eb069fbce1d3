/*
 * Turns a label's string into textured triangles and answers how large it would be. The current
 * fields become a TextSettings, TextLayout places the glyphs in the rectangle, and buildMesh()
 * maps the result to the screen. The last layout is kept in laidOut_ and reused until something it
 * was made from changes, so an unchanged label costs a comparison. Without a default font or a
 * RectTransform the layout is empty.
 */
#include "engine/ui/Text.h"

#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"

ENG_ENUM_NAMES(eng::TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
               "LowerLeft", "LowerCenter", "LowerRight")
ENG_ENUM_NAMES(eng::Text::HorizontalWrap, "Wrap", "Overflow")
ENG_ENUM_NAMES(eng::Text::VerticalWrap, "Truncate", "Overflow")

namespace eng {

// The size is a parameter so best fit can try sizes other than fontSize.
TextSettings Text::settings(int size) const {
    TextSettings s;
    s.fontSize = size;
    s.lineSpacing = lineSpacing;
    s.alignment = alignment;
    s.wrap = horizontalOverflow == HorizontalWrap::Wrap;
    s.truncate = verticalOverflow == VerticalWrap::Truncate;
    s.richText = supportRichText;
    s.color = drawColor();
    return s;
}

// Best fit tries sizes from the largest down and takes the first that fits: with 10 to 40 it lays
// the text out at 40, 39 and so on to 11, then returns 10 untested. Runs with a size of their own
// keep it at each try.
int Text::drawnFontSize() const {
    auto font = Font::defaultFont();
    RectTransform* rt = rectTransform();
    if (!resizeTextForBestFit || !font || !rt) return fontSize;
    Rect area = rt->rect();
    int lo = std::max(1, resizeTextMinSize), hi = std::max(lo, resizeTextMaxSize);
    for (int size = hi; size > lo; --size) {
        TextSettings s = settings(size);
        s.truncate = false;
        if (TextLayout::layout(*font, text, s, area).fits) return size;
    }
    return lo;
}

TextLayoutResult Text::currentLayout() const { return layoutNow(); }

const TextLayoutResult& Text::layoutNow() const {
    // Static, so the returned reference outlives the call.
    static const TextLayoutResult kNone;
    auto font = Font::defaultFont();
    RectTransform* rt = rectTransform();
    if (!font || !rt) return kNone;
    LaidOut& c = laidOut_;
    const Rect area = rt->rect();
    // The size best fit picks depends on these; the colour on the canvas groups.
    const TextSettings base = settings(fontSize);
    // An expired font locks to null and so never equals the live one. base holds the draw colour,
    // so a fade also lays the text out again, as each glyph carries its colour.
    const bool same = c.valid && c.font.lock() == font && c.atlas.lock() == font->atlas() && c.text == text &&
                      c.settings == base && c.area == area && c.fontSize == fontSize &&
                      c.minSize == resizeTextMinSize && c.maxSize == resizeTextMaxSize &&
                      c.bestFit == resizeTextForBestFit;
    if (same) return c.result;
    // Glyphs new to the font may grow the atlas while this runs, leaving the
    // earlier ones' v stale: then the atlas differs next time and it is laid
    // out again.
    c.atlas = font->atlas();
    // The best-fit search runs only here; the cache is keyed on its inputs, not on the size it
    // picked.
    c.result = TextLayout::layout(*font, text, settings(drawnFontSize()), area);
    c.font = font;
    c.text = text;
    c.settings = base;
    c.area = area;
    c.fontSize = fontSize;
    c.minSize = resizeTextMinSize;
    c.maxSize = resizeTextMaxSize;
    c.bestFit = resizeTextForBestFit;
    c.valid = true;
    return c.result;
}

// Measured at fontSize even with best fit on, and without wrapping.
float Text::preferredWidth() const {
    auto font = Font::defaultFont();
    return font ? TextLayout::preferredSize(*font, text, settings(fontSize)).x : 0;
}

float Text::preferredHeight() const {
    auto font = Font::defaultFont();
    return font ? TextLayout::preferredSize(*font, text, settings(fontSize)).y : 0;
}

std::shared_ptr<Texture> Text::mainTexture() const {
    auto font = Font::defaultFont();
    return font ? font->atlas() : nullptr;
}

void Text::buildMesh(std::vector<Vertex2D>& out) const {
    RectTransform* rt = rectTransform();
    if (!rt || text.empty()) return;
    const TextLayoutResult& layout = layoutNow();
    Affine2D m = rt->localToScreen();
    for (const PlacedGlyph& g : layout.glyphs) {
        const Rect& q = g.quad;
        // Six vertices a glyph, as two triangles sharing the diagonal from bl to tr.
        Vertex2D bl{m.apply(q.min()), g.uvMin, g.color};
        Vertex2D tl{m.apply({q.x, q.y + q.height}), {g.uvMin.x, g.uvMax.y}, g.color};
        Vertex2D tr{m.apply(q.max()), g.uvMax, g.color};
        Vertex2D br{m.apply({q.x + q.width, q.y}), {g.uvMax.x, g.uvMin.y}, g.color};
        out.insert(out.end(), {bl, tl, tr, bl, tr, br});
    }
}

ENG_COMPONENT(Text) {
    t.base<Graphic>();
    t.field("text", &Text::text);
    t.field("fontSize", &Text::fontSize);
    t.field("alignment", &Text::alignment);
    t.field("lineSpacing", &Text::lineSpacing);
    t.field("supportRichText", &Text::supportRichText);
    t.field("horizontalOverflow", &Text::horizontalOverflow);
    t.field("verticalOverflow", &Text::verticalOverflow);
    t.field("resizeTextForBestFit", &Text::resizeTextForBestFit);
    t.field("resizeTextMinSize", &Text::resizeTextMinSize);
    t.field("resizeTextMaxSize", &Text::resizeTextMaxSize);
}

}  // namespace eng
