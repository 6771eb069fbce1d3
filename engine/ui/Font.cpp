/*
 * Opens font files through FreeType and renders glyphs on demand into one texture. glyph checks
 * the cache, renders the outline, asks place for room and copies the coverage into the alpha
 * channel. place fills the atlas row by row and calls growAtlas when the height runs out, which
 * replaces the texture and rewrites the cached uvs. Callers should therefore read atlas() and the
 * uvs after requesting all their glyphs. Every pixel size shares one FT_Face, so setSize has to
 * run before metrics or glyphs are read.
 */
#include "engine/ui/Font.h"

#include <cstdlib>
#include <filesystem>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include "engine/core/Debug.h"

namespace eng {

namespace {
constexpr int kAtlasWidth = 1024;
constexpr int kMaxAtlasHeight = 4096;
constexpr int kMaxPixelSize = 256;

FT_Library library() {
    // Started once, on first use; a failure is kept as null too, so open then returns nullptr
    // without trying again.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) {
            Debug::log("Font: FreeType could not start");
            return FT_Library(nullptr);
        }
        return l;
    }();
    return lib;
}

struct DefaultFont {
    // Tells "not looked yet" from "looked and found none", so a failed search is not repeated for
    // each text.
    bool searched = false;
    std::shared_ptr<Font> font;
};
DefaultFont& defaultState() {
    static DefaultFont d;
    return d;
}
}  // namespace

struct Font::Face {
    FT_Face face = nullptr;
    // The size last set on the face, 0 for none yet; mutable because the const metric getters
    // change it.
    mutable int size = 0;
    ~Face() {
        if (face) FT_Done_Face(face);
    }
};

Font::~Font() = default;

std::shared_ptr<Font> Font::open(const std::string& path) {
    FT_Library lib = library();
    if (!lib) return nullptr;
    auto face = std::make_unique<Face>();
    // Index 0 takes the first face of a collection file.
    if (FT_New_Face(lib, path.c_str(), 0, &face->face) != 0 || !face->face) {
        // Keeps the destructor from releasing a face that was never opened.
        face->face = nullptr;
        Debug::log("Font: '" + path + "' is not a font FreeType can read");
        return nullptr;
    }
    if (!FT_IS_SCALABLE(face->face)) {
        Debug::log("Font: '" + path + "' has no outlines");
        return nullptr;
    }
    std::shared_ptr<Font> f(new Font());
    f->face_ = std::move(face);
    f->path_ = path;
    f->atlas_ = std::make_shared<Texture>(kAtlasWidth, 512, std::vector<uint8_t>{});
    // White everywhere; only the alpha carries coverage.
    auto& px = f->atlas_->editPixels();
    for (size_t i = 0; i < px.size(); i += 4) px[i] = px[i + 1] = px[i + 2] = 255, px[i + 3] = 0;
    return f;
}

std::vector<std::string> Font::searchPaths() {
    std::vector<std::string> paths;
    if (const char* env = std::getenv("MARKSMAN_FONT"); env && *env) paths.push_back(env);
    for (const char* p : {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                          "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                          "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
                          "/usr/share/fonts/opentype/noto/NotoSansCJKsc-Regular.otf"})
        paths.push_back(p);
    return paths;
}

std::shared_ptr<Font> Font::defaultFont() {
    auto& d = defaultState();
    if (d.searched) return d.font;
    d.searched = true;
    std::error_code ec;
    for (const std::string& p : searchPaths()) {
        // The error_code overload reports failure as false instead of throwing, so an unreadable
        // path is just skipped.
        if (!std::filesystem::is_regular_file(p, ec)) continue;
        // A file that exists but cannot be opened as a font passes the search on to the next path.
        if ((d.font = open(p))) return d.font;
    }
    std::string tried;
    for (const std::string& p : searchPaths()) tried += (tried.empty() ? "" : ", ") + p;
    Debug::log("Font: no CJK font found (tried " + tried + "; set MARKSMAN_FONT); texts will not be drawn");
    return nullptr;
}

// Holders of the old font keep it alive through their shared_ptr; the next defaultFont call
// searches anew.
void Font::resetDefault() { defaultState() = DefaultFont{}; }

void Font::setSize(int pixelSize) const {
    if (face_->size == pixelSize) return;
    FT_Set_Pixel_Sizes(face_->face, 0, FT_UInt(pixelSize));
    face_->size = pixelSize;
}

// FreeType uses index 0 for characters missing from the face.
bool Font::hasGlyph(char32_t code) const { return FT_Get_Char_Index(face_->face, FT_ULong(code)) != 0; }

float Font::ascender(int pixelSize) const {
    setSize(pixelSize);
    // FreeType metrics are in 1/64 pixel: 832 means 13 pixels.
    return float(face_->face->size->metrics.ascender) / 64.0f;
}

float Font::descender(int pixelSize) const {
    setSize(pixelSize);
    return float(face_->face->size->metrics.descender) / 64.0f;
}

float Font::lineHeight(int pixelSize) const {
    setSize(pixelSize);
    return float(face_->face->size->metrics.height) / 64.0f;
}

void Font::growAtlas() {
    int oldH = atlas_->height();
    int newH = oldH * 2;
    std::vector<uint8_t> px(size_t(kAtlasWidth) * size_t(newH) * 4, 255);
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 0;
    std::copy(atlas_->pixels().begin(), atlas_->pixels().end(), px.begin());
    atlas_ = std::make_shared<Texture>(kAtlasWidth, newH, std::move(px));
    // Rows keep their place; their v coordinates change with the height.
    for (auto& [key, g] : glyphs_) {
        // Going from 512 to 1024 rows, v 0.5 becomes 0.25, and both mean row 256. The glyphs are
        // changed in place, so pointers handed out earlier stay valid and see the new uvs.
        float scale = float(oldH) / float(newH);
        g->uvMin.y *= scale;
        g->uvMax.y *= scale;
    }
}

bool Font::place(int w, int h, int& x, int& y) {
    // Leaves a one-pixel margin on both sides, so the widest bitmap that fits is 1022 pixels.
    if (w + 2 > kAtlasWidth) return false;
    // With the pen at 1000, a 30-pixel glyph would end past 1024, so a new row starts below the
    // tallest glyph of this one.
    if (penX_ + w + 1 > kAtlasWidth) {
        penX_ = 1;
        penY_ += rowHeight_ + 1;
        rowHeight_ = 0;
    }
    while (penY_ + h + 1 > atlas_->height()) {
        // Doubling from 512 stops at 4096.
        if (atlas_->height() * 2 > kMaxAtlasHeight) return false;
        growAtlas();
    }
    x = penX_;
    y = penY_;
    // The one-pixel gap keeps texture filtering from picking up a neighbour's edge.
    penX_ += w + 1;
    rowHeight_ = std::max(rowHeight_, h);
    return true;
}

const Glyph* Font::glyph(char32_t code, int pixelSize, bool bold) {
    // Clamped before the key is made, so sizes 256 and 300 share one cache entry.
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    auto key = std::make_tuple(code, pixelSize, bold);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second.get();
    FT_UInt index = FT_Get_Char_Index(face_->face, FT_ULong(code));
    // Failures are not cached; the same character is looked up again next time.
    if (index == 0) return nullptr;
    setSize(pixelSize);
    if (FT_Load_Glyph(face_->face, index, FT_LOAD_DEFAULT) != 0) return nullptr;
    FT_GlyphSlot slot = face_->face->glyph;
    float extraAdvance = 0;
    if (bold && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        // Synthetic bold: thicken the outline by a size-relative amount.
        FT_Pos strength = FT_MulFix(face_->face->units_per_EM, face_->face->size->metrics.y_scale) / 24;
        // Must come before rendering. At 48 pixels the em is 3072 units of 1/64 pixel, so the
        // strength is 128, or two pixels, and the advance grows by as much.
        FT_Outline_Embolden(&slot->outline, strength);
        extraAdvance = float(strength) / 64.0f;
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return nullptr;
    const FT_Bitmap& bm = slot->bitmap;
    auto g = std::make_unique<Glyph>();
    g->advance = float(slot->advance.x) / 64.0f + extraAdvance;
    g->size = {float(bm.width), float(bm.rows)};
    // bitmap_top is the top edge above the baseline: top 10 with 13 rows puts the bottom at -3,
    // below the baseline.
    g->offset = {float(slot->bitmap_left), float(slot->bitmap_top) - float(bm.rows)};
    int x = 0, y = 0;
    // A space has no bitmap; it takes no atlas room but is still cached for its advance.
    if (bm.width > 0 && bm.rows > 0) {
        if (!place(int(bm.width), int(bm.rows), x, y)) {
            static bool warned = false;
            if (!warned) Debug::log("Font: glyph atlas is full; further characters are not drawn");
            warned = true;
            return nullptr;
        }
        // Fetched only after place, which may have replaced the atlas; the height used for v below
        // is read late for the same reason.
        auto& px = atlas_->editPixels();
        for (unsigned row = 0; row < bm.rows; ++row)
            for (unsigned col = 0; col < bm.width; ++col) {
                size_t dst = (size_t(y + int(row)) * kAtlasWidth + size_t(x) + col) * 4;
                // A bitmap row can be longer in memory than its width, so rows are stepped by
                // pitch.
                px[dst + 3] = bm.buffer[row * unsigned(std::abs(bm.pitch)) + col];
            }
        // The renderer uploads memory row 0 as v = 0; glyph rows run top down,
        // so the glyph's bottom-left corner has the larger v.
        float H = float(atlas_->height());
        g->uvMin = {float(x) / kAtlasWidth, float(y + int(bm.rows)) / H};
        g->uvMax = {float(x + int(bm.width)) / kAtlasWidth, float(y) / H};
    }
    return (glyphs_[key] = std::move(g)).get();
}

}  // namespace eng
