/*
 * Turns a recipe's JSON into a finished pixel buffer, dispatching on its kind. Both kinds resolve
 * palettes and named parts into shapes the same way and paint them through a view box scaled to
 * pixels. An atlas lays out all its sprites first, because the texture height follows from the
 * layout, and then paints and bleeds them. A sheet has a fixed size and paints each cell in a
 * raster of its own before copying it over. Errors gain context on the way out: sprite or cell
 * first, then the recipe's name.
 */
#include "Recipe.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "Raster.h"

namespace artgen {

namespace {

using Palette = std::map<std::string, std::string>;

// The base is taken by value, so an item's entries override the shared palette for that item only.
// A null or other non-object j leaves the base as it is.
Palette paletteOf(const Json& j, Palette base = {}) {
    if (j.is_object())
        for (auto it = j.begin(); it != j.end(); ++it) base[it.key()] = it.value().get<std::string>();
    return base;
}

// The item's parts (by name, in order) and then its own shapes.
std::vector<Shape> shapesOf(const Json& item, const Json& recipe, const Palette& palette) {
    std::vector<Shape> out;
    // The contains test comes first because operator[] on a const Json must not be given a missing
    // key.
    const Json& parts = recipe.contains("parts") ? recipe["parts"] : Json::object();
    for (const Json& name : item.value("parts", Json::array())) {
        const std::string n = name.get<std::string>();
        if (!parts.contains(n)) throw std::runtime_error("no part named '" + n + "'");
        // Parts are parsed anew for each item with that item's palette, so one part can appear in
        // different colours.
        for (const Json& s : parts[n]) out.push_back(Shape::parse(s, palette));
    }
    for (const Json& s : item.value("shapes", Json::array())) out.push_back(Shape::parse(s, palette));
    return out;
}

// Paints shapes drawn in a view box of vw x vh units into a w x h pixel box at (x, y).
void paintInto(Raster& r, const std::vector<Shape>& shapes, int x, int y, int w, int h, float vw, float vh) {
    // The axes scale separately: a 100 x 100 view in a 48 x 48 box gives 0.48 on both, and a box
    // of another aspect stretches the drawing.
    Raster::Frame f;
    f.scaleX = float(w) / vw, f.scaleY = float(h) / vh;
    f.originX = float(x), f.originY = float(y);
    f.x0 = x, f.y0 = y, f.x1 = x + w, f.y1 = y + h;
    for (const Shape& s : shapes) r.paint(s, f);
}

std::pair<int, int> sizeOf(const Json& j, const char* what) {
    if (!j.is_array() || j.size() != 2) throw std::runtime_error(std::string(what) + " needs [width, height]");
    int w = j[0].get<int>(), h = j[1].get<int>();
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096) throw std::runtime_error(std::string(what) + " out of range");
    return {w, h};
}

Output buildAtlas(const Json& recipe) {
    const int width = recipe.value("width", 512);
    const int pad = recipe.value("padding", 2);
    const Palette palette = paletteOf(recipe.value("palette", Json::object()));
    struct Placed {
        std::string name;
        int x, y, w, h;
        Json border;
        int inset = 0;
        std::vector<Shape> shapes;
        float vw, vh;
    };
    std::vector<Placed> placed;
    for (const Json& s : recipe.at("sprites")) {
        Placed p;
        p.name = s.at("name").get<std::string>();
        std::tie(p.w, p.h) = sizeOf(s.at("size"), ("sprite " + p.name + " size").c_str());
        // Without a view, one drawing unit is one pixel.
        auto view = s.contains("view") ? sizeOf(s["view"], "view") : std::make_pair(p.w, p.h);
        p.vw = float(view.first), p.vh = float(view.second);
        p.border = s.value("border", Json::array({0, 0, 0, 0}));
        p.inset = s.value("inset", 0);
        try {
            p.shapes = shapesOf(s, recipe, paletteOf(s.value("palette", Json::object()), palette));
        } catch (const std::exception& e) {
            throw std::runtime_error("sprite " + p.name + ": " + e.what());
        }
        // Guarantees that a sprite alone on a shelf fits, which the wrap below relies on.
        if (p.w + 2 * pad > width) throw std::runtime_error("sprite " + p.name + " is wider than the atlas");
        placed.push_back(std::move(p));
    }
    // Shelves, tallest sprites first (ties keep the recipe's order).
    std::vector<Placed*> order;
    // These point into placed, so they may be taken only once it has stopped growing. Sorting them
    // leaves placed itself in recipe order.
    for (Placed& p : placed) order.push_back(&p);
    std::stable_sort(order.begin(), order.end(), [](const Placed* a, const Placed* b) { return a->h > b->h; });
    int cx = pad, cy = pad, rowH = 0;
    for (Placed* p : order) {
        // With width 512, padding 2 and sprites 48 wide, x runs 2, 52, ... 452. An eleventh would
        // need 502 + 48 + 2 = 552, so it starts a new shelf at y = 2 + 48 + 2 = 52.
        if (cx + p->w + pad > width) cx = pad, cy += rowH + pad, rowH = 0;
        p->x = cx, p->y = cy;
        cx += p->w + pad;
        rowH = std::max(rowH, p->h);
    }
    // The height is the smallest power of two that holds the shelves: 130 used rows give 256.
    int used = cy + rowH + pad, height = 1;
    while (height < used) height *= 2;

    Raster r(width, height);
    Json sprites = Json::object();
    for (const Placed& p : placed) {
        paintInto(r, p.shapes, p.x, p.y, p.w, p.h, p.vw, p.vh);
        // An inset keeps filtering inside the painted pixels (a flat colour stretched wide).
        const int in = std::clamp(p.inset, 0, std::min(p.w, p.h) / 2 - 1);
        // Converts top-down rows to a bottom-left origin: height 256, y 2, h 48 and no inset give
        // 206.
        sprites[p.name] = {{"rect", {p.x + in, height - p.y - p.h + in, p.w - 2 * in, p.h - 2 * in}}, {"border", p.border}};
    }
    // One pass per padding pixel carries edge colours across the gap, and it must run before
    // bytes() reads them.
    r.bleedEdges(pad);
    Output out;
    out.path = recipe.at("out").get<std::string>();
    out.width = width, out.height = height;
    out.rgba = r.bytes();
    Json atlas = {{"texture", out.path}, {"size", {width, height}}, {"sprites", sprites}};
    out.atlasJson = atlas.dump(1) + "\n";
    return out;
}

Output buildSheet(const Json& recipe) {
    auto [width, height] = sizeOf(recipe.at("size"), "size");
    const Palette palette = paletteOf(recipe.value("palette", Json::object()));
    const float cu = recipe.at("cell").at(0).get<float>(), cv = recipe.at("cell").at(1).get<float>();
    // Fractions become the nearest whole pixel: 0.25 of 512 is 128.
    const int cw = int(std::lround(cu * float(width))), ch = int(std::lround(cv * float(height)));
    auto view = recipe.contains("view") ? sizeOf(recipe["view"], "view") : std::make_pair(cw, ch);
    const bool meshRows = recipe.value("meshRows", false);
    Rgba background = recipe.contains("background") ? parseColor(recipe["background"].get<std::string>(), palette) : Rgba{};

    Raster r(width, height);
    r.fillBox(0, 0, width, height, background);
    int index = 0;
    for (const Json& c : recipe.at("cells")) {
        const float u = c.at("at").at(0).get<float>(), v = c.at("at").at(1).get<float>();
        const int x = int(std::lround(u * float(width))), y = int(std::lround(v * float(height)));
        if (x < 0 || y < 0 || x + cw > width || y + ch > height)
            throw std::runtime_error("cell " + std::to_string(index) + " lies outside the texture");
        // A separate raster lets the whole cell, background included, be flipped in one blit. The
        // blit replaces pixels, so where cells overlap the later one wins.
        Raster cell(cw, ch);
        try {
            Palette own = paletteOf(c.value("palette", Json::object()), palette);
            // A cell's own background can use names from its own palette; otherwise it takes the
            // sheet's.
            Rgba bg = c.contains("background") ? parseColor(c["background"].get<std::string>(), own) : background;
            cell.fillBox(0, 0, cw, ch, bg);
            paintInto(cell, shapesOf(c, recipe, own), 0, 0, cw, ch, float(view.first), float(view.second));
        } catch (const std::exception& e) {
            throw std::runtime_error("cell " + std::to_string(index) + ": " + e.what());
        }
        r.blit(cell, 0, 0, cw, ch, x, y, meshRows);
        ++index;
    }
    Output out;
    out.path = recipe.at("out").get<std::string>();
    out.width = width, out.height = height;
    out.rgba = r.bytes();
    return out;
}

}  // namespace

// Catching std::exception also covers the JSON library's errors for missing keys and wrong types,
// so callers see a single exception type. A message can read "ui.json: sprite coin: no part named
// 'x'".
Output build(const Json& recipe, const std::string& name) {
    try {
        const std::string kind = recipe.at("kind").get<std::string>();
        if (kind == "atlas") return buildAtlas(recipe);
        if (kind == "sheet") return buildSheet(recipe);
        throw std::runtime_error("kind is 'atlas' or 'sheet', not '" + kind + "'");
    } catch (const std::exception& e) {
        throw std::runtime_error(name + ": " + e.what());
    }
}

}  // namespace artgen
