#pragma once
// A label drawn with the default font. `text` keeps the string as set, with
// or without a font, so logic and tests can read it.
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLayout.h"

namespace eng {

class Text : public Graphic {
public:
    // No constructor may be declared here: a member named like its class is
    // only allowed then.
    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    bool supportRichText = true;
    enum class HorizontalWrap { Wrap, Overflow };
    enum class VerticalWrap { Truncate, Overflow };
    HorizontalWrap horizontalOverflow = HorizontalWrap::Wrap;
    VerticalWrap verticalOverflow = VerticalWrap::Overflow;
    // Best fit: the largest size in [min, max] at which the text fits.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    // The layout as it would be drawn now (empty without a font).
    TextLayoutResult currentLayout() const;
    // The size best fit chose, else fontSize.
    int drawnFontSize() const;
    float preferredWidth() const;
    float preferredHeight() const;

    void buildMesh(std::vector<Vertex2D>& out) const override;
    std::shared_ptr<Texture> mainTexture() const override;
    bool alphaTexture() const override { return true; }

private:
    TextSettings settings(int size) const;
    // The layout for the text and settings as they are now, laid out again
    // only when one of them (or the font's atlas) changed since last time.
    const TextLayoutResult& layoutNow() const;

    struct LaidOut {
        std::weak_ptr<Font> font;
        std::weak_ptr<Texture> atlas;  // a grown atlas moves every glyph's v
        std::string text;
        TextSettings settings;
        Rect area;
        int fontSize = 0, minSize = 0, maxSize = 0;
        bool bestFit = false;
        bool valid = false;
        TextLayoutResult result;
    };
    mutable LaidOut laidOut_;
};

}  // namespace eng
