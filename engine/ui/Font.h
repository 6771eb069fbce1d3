#pragma once
// A FreeType face with its rendered glyphs packed into one coverage atlas
// (white, alpha = coverage). The default font is the first CJK system font
// found: MARKSMAN_FONT, then the usual Debian paths. Without one, texts keep
// their strings and draw nothing (logged once).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

namespace eng {

struct Glyph {
    float advance = 0;     // pixels
    Vec2 offset{0};        // bitmap's bottom-left from the pen on the baseline
    Vec2 size{0};          // bitmap size in pixels
    Vec2 uvMin{0}, uvMax{0};  // at the bitmap's bottom-left / top-right corners
};

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // nullptr (with a log line) when the file is not a font.
    static std::shared_ptr<Font> open(const std::string& path);
    // The shared default font, or nullptr when no font was found.
    static std::shared_ptr<Font> defaultFont();
    static std::vector<std::string> searchPaths();
    // Forgets the default (tests switching MARKSMAN_FONT).
    static void resetDefault();

    const std::string& path() const { return path_; }
    // Rendered on first use; nullptr for a code point the face lacks.
    const Glyph* glyph(char32_t code, int pixelSize, bool bold);
    bool hasGlyph(char32_t code) const;
    float ascender(int pixelSize) const;
    float descender(int pixelSize) const;  // negative
    float lineHeight(int pixelSize) const;
    const std::shared_ptr<Texture>& atlas() const { return atlas_; }

private:
    Font() = default;
    bool place(int w, int h, int& x, int& y);
    void growAtlas();
    void setSize(int pixelSize) const;

    struct Face;
    std::unique_ptr<Face> face_;
    std::string path_;
    std::map<std::tuple<char32_t, int, bool>, std::unique_ptr<Glyph>> glyphs_;
    std::shared_ptr<Texture> atlas_;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
};

}  // namespace eng
